#pragma once
// What the game may ask about the machine it runs on: the operating-system
// description, the system memory and the network reachability. Each reads the
// real machine unless a setting stands in for it (handy for trying the game
// as a phone of another kind would see it):
//   "device.operatingSystem"      a description such as "Android OS 8.1.0 / API-27 (OPM1.171019.011)"
//   "device.systemMemoryMB"       whole megabytes
//   "device.internetReachability" "NotReachable", "ReachableViaCarrierDataNetwork" or
//                                 "ReachableViaLocalAreaNetwork"
#include <string>

namespace platform {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

const char* NetworkReachabilityName(NetworkReachability reachability);
// False (leaving `out` alone) for a name that is none of the three.
bool ParseNetworkReachability(const std::string& name, NetworkReachability& out);

class Device {
public:
    // Desktop systems have no Android API level; their description carries
    // this one so that code reading "API-<n>" still finds a number.
    static constexpr int kDesktopApiLevel = 0;

    // "<system> <version> / API-<level> (<details>)". On Linux, from uname:
    // "Linux 6.1.0 / API-0 (6.1.0-18-amd64 x86_64)".
    static std::string operatingSystem();
    // The number after the first "API-" of the description, or -1 without one.
    static int apiLevel();
    static int systemMemoryMB();
    static NetworkReachability internetReachability();

    // The same descriptions from the machine itself, settings aside.
    static std::string MachineOperatingSystem();
    static int MachineMemoryMB();
    static NetworkReachability MachineReachability();
};

}  // namespace platform
