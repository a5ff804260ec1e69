#pragma once
// A packaging error: an asset that is missing or malformed. Start-up catches it and shows the
// message (which names the file and the problem) to the player instead of crashing.

#include <stdexcept>
#include <string>

namespace engine {

class AssetError : public std::runtime_error {
public:
    AssetError(const std::string& path, const std::string& problem)
        : std::runtime_error(path + ": " + problem), m_path(path) {}

    // The asset or file the error is about.
    const std::string& Path() const noexcept { return m_path; }

private:
    std::string m_path;
};

} // namespace engine
