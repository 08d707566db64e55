#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// One argument of a composite format: a text, a whole number, a float or a bool.
class FormatArg {
public:
    enum class Kind { Text, Integer, Unsigned, Float, Double, Bool };

    FormatArg(const char* text) : kind(Kind::Text), text(text ? text : "") {}
    FormatArg(std::string_view text) : kind(Kind::Text), text(text) {}
    FormatArg(const std::string& text) : kind(Kind::Text), text(text) {}
    FormatArg(char c) : kind(Kind::Text), text(1, c) {}
    FormatArg(bool b) : kind(Kind::Bool), integer(b ? 1 : 0) {}
    FormatArg(float f) : kind(Kind::Float), real(f) {}
    FormatArg(double d) : kind(Kind::Double), real(d) {}
    template <std::signed_integral I>
    FormatArg(I v) : kind(Kind::Integer), integer(v) {}
    template <std::unsigned_integral U>  // bool takes its own constructor above, being an exact match
    FormatArg(U v) : kind(Kind::Unsigned), unsignedInteger(v) {}

    Kind kind;
    std::string text;
    std::int64_t integer = 0;
    std::uint64_t unsignedInteger = 0;
    double real = 0;
};

// Composite formatting as the game's texts use it: "{index[,width][:format]}" takes an argument, "{{" and
// "}}" stand for braces. Formats of numbers: custom ("00", "0.0", "#,##0", "0%", sections split by ";")
// and standard (D, F, N, P, E, X, G with an optional precision); texts ignore the format.
class TextFormat {
public:
    template <class... A>
    static std::string Format(std::string_view format, const A&... args) {
        if constexpr (sizeof...(A) == 0) {
            return FormatList(format, {});
        } else {
            const FormatArg list[] = {FormatArg(args)...};
            return FormatList(format, list);
        }
    }
    // A broken format or an index past the arguments logs an error and yields the format text itself.
    static std::string FormatList(std::string_view format, std::span<const FormatArg> args);
    // One value in a format of the list above; the empty format gives the value's default text
    // (shortest round-trip form for floats, "True"/"False" for bools).
    static std::string FormatValue(const FormatArg& value, std::string_view format = {});
};

}  // namespace engine
