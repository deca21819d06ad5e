/*
 * Builds JSON by appending to one string and places the commas itself. Each begin, key and value
 * call first runs before_value(), which looks at a stack holding one flag per open object or
 * array. Nothing checks the order of calls, so the caller must pair begins with ends and give each
 * key a value.
 */
#include "json_writer.h"

#include "vx40_support/conversions.h"
#include "vx40_support/text.h"

namespace vx40::tool {

std::string json_quoted(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20)
                out += printf_string("\\u%04x", static_cast<unsigned>(c));
            else
                out += c;
        }
    }
    return out + "\"";
}

// In {"a":1,"b":2} key "a" clears the level's flag, the 1 only clears after_key_, and key "b"
// finds the flag cleared and writes the comma.
void JsonWriter::before_value()
{
    if (after_key_) {
        after_key_ = false;
        return;
    }
    if (!first_in_level_.empty()) {
        if (!first_in_level_.back())
            text_ += ',';
        first_in_level_.back() = false;
    }
}

JsonWriter &JsonWriter::begin_object()
{
    before_value();
    text_ += '{';
    first_in_level_.push_back(true);
    return *this;
}

JsonWriter &JsonWriter::end_object()
{
    text_ += '}';
    // Back to the enclosing level, whose flag was cleared when this object began, so a following
    // sibling gets its comma.
    first_in_level_.pop_back();
    return *this;
}

JsonWriter &JsonWriter::begin_array()
{
    before_value();
    text_ += '[';
    first_in_level_.push_back(true);
    return *this;
}

JsonWriter &JsonWriter::end_array()
{
    text_ += ']';
    first_in_level_.pop_back();
    return *this;
}

JsonWriter &JsonWriter::key(std::string_view name)
{
    before_value();
    text_ += json_quoted(name);
    text_ += ':';
    after_key_ = true;
    return *this;
}

JsonWriter &JsonWriter::value(std::string_view text)
{
    before_value();
    text_ += json_quoted(text);
    return *this;
}

JsonWriter &JsonWriter::value(uint64_t number)
{
    before_value();
    text_ += std::to_string(number);
    return *this;
}

JsonWriter &JsonWriter::value(int64_t number)
{
    before_value();
    text_ += std::to_string(number);
    return *this;
}

JsonWriter &JsonWriter::value(double number)
{
    before_value();
    text_ += format_value(number);
    return *this;
}

JsonWriter &JsonWriter::value(std::nullptr_t)
{
    before_value();
    text_ += "null";
    return *this;
}

JsonWriter &JsonWriter::value(bool flag)
{
    before_value();
    text_ += flag ? "true" : "false";
    return *this;
}

} // namespace vx40::tool
