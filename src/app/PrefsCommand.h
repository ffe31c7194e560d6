#pragma once
// `mechapolis prefs list|get|set|reset`: the saved progress of a profile, seen
// and changed from the shell.
//
//   prefs list                   one line per key: KEY <tab> TYPE <tab> VALUE, sorted by key
//   prefs get KEY                the value; exit 1 when the key is absent
//   prefs set KEY VALUE [--type int|float|string]
//                                without --type: int when VALUE reads as an integer,
//                                float when it reads as a number, else string
//   prefs reset                  deletes every key of the profile
//
// Exit codes: 0 done, 1 the profile could not be opened or the key is absent,
// 2 a value that does not fit the --type.
#include <iosfwd>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "platform/store/PrefsStore.h"

namespace app {

int RunPrefsCommand(const Options& options, std::ostream& out, std::ostream& err);

// The value `text` stands for under `type` (Auto picks as described above);
// nothing when it does not fit.
std::optional<platform::PrefValue> ParsePrefValue(const std::string& text, PrefsType type);

}  // namespace app
