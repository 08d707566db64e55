#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A video-ad button of the UI toolkit as the ad manager sees it. The game wraps each button built
// from the video-ad components in one of these (AdSdkManager::AddHandle).
class IAdButton {
public:
    virtual ~IAdButton() = default;
    // The instance id of the UI object this stands for: two wrappers of one button share it, and a
    // button made later never takes a disposed one's, whatever its address.
    virtual std::uint64_t Key() const = 0;
    // The button was destroyed or its UI object disposed.
    virtual bool IsGone() const = 0;
    // Points the child loader at url; false when the button has no loader of that name.
    virtual bool SetLoaderUrl(std::string_view loaderName, const std::string& url) = 0;
    // Selects a page of a controller of the component the loader shows; false when it shows none.
    virtual bool SelectLoadedPage(std::string_view loaderName, std::string_view controller,
                                  std::string_view page) = 0;
};
