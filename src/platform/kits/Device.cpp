/*
 * Reports the operating system, API level, memory and network reachability of the device. Each of
 * these first consults a settings entry and falls back to measuring the machine when the entry is
 * empty, null or unusable. The API level has no entry of its own: it is parsed from the operating
 * system text, so overriding that text changes both. Answers are worked out afresh on each call;
 * the only state kept is the last bad value warned about, separately for memory and reachability.
 */
#include "platform/kits/Device.h"

#include <cctype>
#include <climits>
#include <cmath>

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#include <sys/utsname.h>
#include <unistd.h>

#include "platform/kits/KitLog.h"
#include "platform/kits/Settings.h"

namespace platform {

namespace {
constexpr const char* kOsKey = "device.operatingSystem";
constexpr const char* kMemoryKey = "device.systemMemoryMB";
constexpr const char* kReachabilityKey = "device.internetReachability";

// "6.1.0-18-amd64" -> "6.1.0": the leading dotted number of a kernel release.
std::string LeadingVersion(const std::string& release) {
    // Stops at the first character that is neither digit nor dot. The cast matters because isdigit
    // is undefined for negative char values.
    std::size_t end = 0;
    while (end < release.size() && (std::isdigit(static_cast<unsigned char>(release[end])) || release[end] == '.')) ++end;
    // A release that starts with something else is returned whole, so the version is not blank.
    return end ? release.substr(0, end) : release;
}
}  // namespace

const char* NetworkReachabilityName(NetworkReachability reachability) {
    switch (reachability) {
        case NetworkReachability::NotReachable: return "NotReachable";
        case NetworkReachability::ReachableViaCarrierDataNetwork: return "ReachableViaCarrierDataNetwork";
        case NetworkReachability::ReachableViaLocalAreaNetwork: return "ReachableViaLocalAreaNetwork";
    }
    // Reached only by a value cast from outside the enum; without a default case, compilers can
    // warn when a new enumerator is not handled.
    return "NotReachable";
}

// Compares against NetworkReachabilityName, so the spellings live in one place; a new enumerator
// must also join this list. On false, `out` is left untouched.
bool ParseNetworkReachability(const std::string& name, NetworkReachability& out) {
    for (auto r : {NetworkReachability::NotReachable, NetworkReachability::ReachableViaCarrierDataNetwork,
                   NetworkReachability::ReachableViaLocalAreaNetwork})
        if (name == NetworkReachabilityName(r)) {
            out = r;
            return true;
        }
    return false;
}

std::string Device::MachineOperatingSystem() {
    utsname u{};
    // Even the failure text carries "API-" and a number, because apiLevel() reads the level out of
    // this string.
    if (uname(&u) != 0) return "Unknown OS / API-" + std::to_string(kDesktopApiLevel) + " (uname failed)";
    const std::string release = u.release;
    return std::string(u.sysname) + " " + LeadingVersion(release) + " / API-" + std::to_string(kDesktopApiLevel) + " (" +
           release + " " + u.machine + ")";
}

int Device::MachineMemoryMB() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    // sysconf gives -1 when it cannot tell; the caller then sees 0 for unknown memory.
    if (pages <= 0 || pageSize <= 0) return 0;
    // Widened before multiplying, since the byte count can overflow a 32-bit long. For example,
    // 4194304 pages of 4096 bytes make 16384 MB.
    const long long mb = static_cast<long long>(pages) * pageSize / (1024LL * 1024LL);
    return mb > INT_MAX ? INT_MAX : static_cast<int>(mb);
}

// Looks for one running, non-loopback interface with an IP address. This shows that a network is
// attached, not that any host on the internet answers.
NetworkReachability Device::MachineReachability() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool up = false;
    for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
        // getifaddrs may list an interface without an address, so this must come before reading
        // the family.
        if (!a->ifa_addr) continue;
        const int family = a->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        const unsigned flags = a->ifa_flags;
        // Loopback is excluded because it is normally up even with no network, and would make an
        // offline machine look connected.
        up = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    freeifaddrs(list);
    // A desktop reaches the network through its local network, never a carrier.
    return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

std::string Device::operatingSystem() {
    const std::string os = Settings::GetString(kOsKey);
    return os.empty() ? MachineOperatingSystem() : os;
}

int Device::apiLevel() {
    const std::string os = operatingSystem();
    const std::size_t at = os.find("API-");
    if (at == std::string::npos) return -1;
    // Skips the four characters of "API-". A text ending in "/ API-33 (x)" gives 33; no marker, or
    // no digit right after it, gives -1.
    std::size_t i = at + 4;
    if (i >= os.size() || !std::isdigit(static_cast<unsigned char>(os[i]))) return -1;
    int level = 0;
    // The bound on `level` ends the loop after six significant digits, so the int cannot overflow:
    // "API-1234567" reads as 123456.
    for (; i < os.size() && std::isdigit(static_cast<unsigned char>(os[i])) && level < 100000; ++i) level = level * 10 + (os[i] - '0');
    return level;
}

int Device::systemMemoryMB() {
    const Settings::json value = Settings::GetJson(kMemoryKey);
    if (value.is_null()) return MachineMemoryMB();
    // Whole megabytes, written as 2048 or 2048.0.
    if (value.is_number()) {
        const double mb = value.get<double>();
        // The range is tested before the cast, as converting an out-of-range double to int is
        // undefined. Zero is accepted; 2048.5 is not.
        if (mb >= 0 && mb <= INT_MAX && std::floor(mb) == mb) return static_cast<int>(mb);
    }
    const int machine = MachineMemoryMB();
    // One line per bad value, not one per question.
    static std::string reported;
    // Only the latest bad value is remembered, so two alternating bad values would each be logged
    // again.
    if (reported != value.dump()) {
        reported = value.dump();
        // The type test comes first so that the numeric reads happen only on numbers. The last
        // branch is what remains: in range but fractional.
        const char* why = !value.is_number()              ? "is not a number"
                          : value.get<double>() < 0         ? "is negative"
                          : value.get<double>() > INT_MAX   ? "is too large"
                                                            : "is not a whole number of megabytes";
        KitWarning(std::string("settings: '") + kMemoryKey + "' " + why + " (" + reported +
                   "); using the machine's memory, " + std::to_string(machine) + " MB");
    }
    return machine;
}

// A recognised name in the settings wins over the real network state; an empty or misspelt one
// leads to MachineReachability(), the latter with a warning.
NetworkReachability Device::internetReachability() {
    const std::string name = Settings::GetString(kReachabilityKey);
    if (!name.empty()) {
        NetworkReachability r;
        if (ParseNetworkReachability(name, r)) return r;
        // One line per bad value, not one per question.
        static std::string reported;
        if (reported != name) {
            reported = name;
            KitWarning(std::string("settings: '") + kReachabilityKey + "' is \"" + name +
                   "\", expected NotReachable, ReachableViaCarrierDataNetwork or ReachableViaLocalAreaNetwork; "
                       "using the machine's network");
        }
    }
    return MachineReachability();
}

}  // namespace platform
