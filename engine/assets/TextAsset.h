#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace engine {

// The contents of a text or binary file, read whole.
class TextAsset {
public:
    TextAsset(std::string name, std::string data) : name(std::move(name)), data(std::move(data)) {}

    const std::string& GetName() const { return name; }
    const std::string& Text() const { return data; }
    std::span<const std::uint8_t> Bytes() const {
        return {reinterpret_cast<const std::uint8_t*>(data.data()), data.size()};
    }

private:
    std::string name;
    std::string data;
};

}  // namespace engine
