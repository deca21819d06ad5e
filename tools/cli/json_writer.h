// A small writer of compact JSON text; strings must be UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vx40::tool {

class JsonWriter {
public:
    JsonWriter &begin_object();
    JsonWriter &end_object();
    JsonWriter &begin_array();
    JsonWriter &end_array();
    // The key of the next value inside an object.
    JsonWriter &key(std::string_view name);
    JsonWriter &value(std::string_view text);
    JsonWriter &value(const char *text) { return value(std::string_view(text)); }
    JsonWriter &value(uint64_t number);
    JsonWriter &value(uint32_t number) { return value(uint64_t{number}); }
    JsonWriter &value(int number) { return value(static_cast<int64_t>(number)); }
    JsonWriter &value(int64_t number);
    JsonWriter &value(double number); // finite; 15 significant digits
    JsonWriter &value(bool flag);
    JsonWriter &value(std::nullptr_t); // null

    const std::string &text() const { return text_; }

private:
    void before_value();

    std::string text_;
    std::vector<bool> first_in_level_;
    bool after_key_ = false;
};

// A JSON string literal, quotes included.
std::string json_quoted(std::string_view text);

} // namespace vx40::tool
