#pragma once
// The names an enum field is written with in scene data. A field of enum type E
// reads either a name or a number from EnumNames<E>::list and refuses anything
// else, naming the choices; it is written back as the number. Specialise it
// beside the enum (a header, when several files register fields of that type;
// the component's .cpp, when only its own fields use it):
//
//     template <>
//     struct platform::EnumNames<game::Side> {
//         static constexpr platform::EnumName list[] = {{0, "LEFT"}, {1, "RIGHT"}};
//     };
//
// An enum without names reads any number in the int range.
namespace platform {

struct EnumName {
    int value;
    const char* name;
};

template <class E>
struct EnumNames;

}  // namespace platform
