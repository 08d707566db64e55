#pragma once

#include <string>

// The game-club button of a channel.
class IWXGameClubBtn {
public:
    virtual ~IWXGameClubBtn() = default;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
};

// The button of a channel without a game club: every operation does nothing.
class SimpleWXGameClubBtn final : public IWXGameClubBtn {
public:
    void Show() override {}
    void Hide() override {}
    void Destroy() override {}
    void SetShareStyle(const std::string&, const std::string&, const std::string&) {}
};
