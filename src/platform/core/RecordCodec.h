#pragma once
// Plain records as field values: a struct that is not a component, written in
// scene files as a JSON object of its members. A record names its members once
//
//     struct Wave { int axis = 0; float amplitude = 0;
//                   static constexpr auto kRecordFields = std::make_tuple(
//                       RecordField{"axis", &Wave::axis}, RecordField{"amplitude", &Wave::amplitude}); };
//
// and then reads from {"axis": 2, "amplitude": 0.5} (members left out keep
// their defaults; an unknown key is a fault naming it), writes back the same
// way and copies member by member, so references inside a record are remapped
// in template copies like any other field. Lists of records are lists of such
// objects.
#include <string>
#include <tuple>

#include "platform/core/FieldCodec.h"

namespace platform {

template <class R, class M>
struct RecordField {
    const char* name;
    M R::*member;
};
// Spelled out for compilers without deduction for aggregates.
template <class R, class M>
RecordField(const char*, M R::*) -> RecordField<R, M>;

template <class T>
concept PlainRecord = requires { T::kRecordFields; };

template <PlainRecord T>
struct FieldCodec<T> {
    static std::string TypeName() { return "record"; }

    static void Read(const json& j, T& out, ReadContext& ctx) {
        if (!j.is_object()) codec::Fail("an object of record members", j);
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            std::apply([&](const auto&... f) { ((known = ReadMember(f, it.key(), it.value(), out, ctx) || known), ...); },
                       T::kRecordFields);
            if (!known) throw FieldError("unknown record member \"" + it.key() + "\" (expected " + MemberNames() + ")");
        }
    }

    static json Write(const T& v) {
        json o = json::object();
        std::apply([&](const auto&... f) { ((o[f.name] = FieldCodec<MemberType<decltype(f)>>::Write(v.*(f.member))), ...); },
                   T::kRecordFields);
        return o;
    }

    static void Copy(T& dst, const T& src, const RefRemap& remap) {
        std::apply([&](const auto&... f) {
            (FieldCodec<MemberType<decltype(f)>>::Copy(dst.*(f.member), src.*(f.member), remap), ...);
        }, T::kRecordFields);
    }

private:
    template <class F>
    using MemberType = std::remove_cvref_t<decltype(std::declval<T&>().*(std::declval<F>().member))>;

    template <class F>
    static bool ReadMember(const F& f, const std::string& key, const json& value, T& out, ReadContext& ctx) {
        if (key != f.name) return false;
        try {
            FieldCodec<MemberType<F>>::Read(value, out.*(f.member), ctx);
        } catch (const FieldError& e) {
            throw FieldError(std::string(f.name) + ": " + e.what());
        }
        return true;
    }

    static std::string MemberNames() {
        std::string names;
        std::apply([&](const auto&... f) { ((names += (names.empty() ? "" : ", ") + std::string(f.name)), ...); },
                   T::kRecordFields);
        return names;
    }
};

}  // namespace platform
