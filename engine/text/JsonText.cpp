/*
 * Turns a JSON value into text, with its own layout and number format. WriteValue picks a writer
 * by type and recurses through WriteContainer, which handles brackets, commas and line breaks and
 * calls back for each member. Every writer appends to the one string that Write returns.
 */
#include "engine/text/JsonText.h"

#include <charconv>
#include <cmath>

namespace engine {
namespace {

void WriteString(std::string& out, const std::string& s) {
    // The replace handler matters: by default dump throws on broken UTF-8.
    out += Json(s).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// F decides the digits: 0.1f gives "0.1" as a float but "0.10000000149011612" once widened to
// double.
template <class F>
void AppendShortest(std::string& out, F value) {
    const double a = std::fabs(static_cast<double>(value));
    const auto format =
        a == 0 || (a >= 1e-5 && a < 1e15) ? std::chars_format::fixed : std::chars_format::scientific;
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, format);
    const std::string_view text(buf, res.ptr - buf);
    out += text;
    // Keeps a whole number recognisable as a float when read back: 3 becomes "3.0", while "1e+20"
    // stays as it is.
    if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

void WriteFloat(std::string& out, double d) {
    // JSON has no spelling for infinity or NaN.
    if (!std::isfinite(d)) {
        out += "null";
        return;
    }
    // The range is checked before the cast, since converting a double beyond float's range is
    // undefined. 0.5 survives the round trip and is written as a float; the double 0.1 does not
    // and keeps its double form.
    if (std::fabs(d) <= std::numeric_limits<float>::max()) {
        const float f = static_cast<float>(d);
        if (static_cast<double>(f) == d) {
            AppendShortest(out, f);
            return;
        }
    }
    AppendShortest(out, d);
}

void Newline(std::string& out, int indent, int depth) {
    if (indent < 0) return;
    out += '\n';
    out.append(static_cast<std::size_t>(indent) * depth, ' ');
}

// Members one per line when indenting; empty containers stay "[]" and "{}".
template <class Items, class F>
void WriteContainer(std::string& out, Items&& items, char open, char close, int indent, int depth,
                    F&& writeItem) {
    out += open;
    bool first = true;
    for (const auto& item : items) {
        if (!first) out += ',';
        first = false;
        Newline(out, indent, depth + 1);
        writeItem(item);
    }
    // The closing bracket lines up with the container itself, one level above its members.
    if (!first) Newline(out, indent, depth);
    out += close;
}

// `depth` is the level of `v` itself; with indent 2, members of a value at depth 1 start after 4
// spaces.
void WriteValue(std::string& out, const Json& v, int indent, int depth) {
    switch (v.type()) {
        case Json::value_t::boolean:
            out += v.get<bool>() ? "true" : "false";
            return;
        case Json::value_t::number_integer:
            out += std::to_string(v.get<std::int64_t>());
            return;
        // Kept apart from signed integers so that values above the int64 maximum print correctly.
        case Json::value_t::number_unsigned:
            out += std::to_string(v.get<std::uint64_t>());
            return;
        case Json::value_t::number_float:
            WriteFloat(out, v.get<double>());
            return;
        case Json::value_t::string:
            WriteString(out, v.get_ref<const std::string&>());
            return;
        case Json::value_t::array:
            WriteContainer(out, v.items(), '[', ']', indent, depth,
                           [&](const auto& item) { WriteValue(out, item.value(), indent, depth + 1); });
            return;
        case Json::value_t::object:
            WriteContainer(out, v.items(), '{', '}', indent, depth, [&](const auto& item) {
                WriteString(out, item.key());
                out += indent < 0 ? ":" : ": ";
                WriteValue(out, item.value(), indent, depth + 1);
            });
            return;
        case Json::value_t::binary:
            out += v.dump();
            return;
        case Json::value_t::null:
        case Json::value_t::discarded:
            out += "null";
            return;
    }
}

}  // namespace

std::string JsonText::Write(const Json& value, int indent) {
    std::string out;
    WriteValue(out, value, indent, 0);
    return out;
}

}  // namespace engine
