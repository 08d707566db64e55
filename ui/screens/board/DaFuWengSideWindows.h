#pragma once

#include "ui/framework/BoundWindow.h"

class MainDaFuWengBuyShaiZiCountWindowCollect;
class MainDaFuWengZhiDingShaiZiWindowCollect;
class MainDaFuWengTangGuoLevelInfosWindowCollect;

// The board heads-up window's three small windows: buying dice, choosing the face of the next
// throw after a video, and the list of candy levels.

// Dice for diamonds or for a video; stays open after a purchase.
class DaFuWengBuyShaiZiCountWindow : public BoundWindow<MainDaFuWengBuyShaiZiCountWindowCollect> {
public:
    DaFuWengBuyShaiZiCountWindow();
    ~DaFuWengBuyShaiZiCountWindow() override;
    void OnSystemBackKey() override { CloseSelf(); }
    void BuyWithDiamonds();
    void BuyWithVideo();

protected:
    void OnPageBuilt() override;

private:
    void Grant(int count, const engine::ui::Widget* from);
};

// A face cell, after a video, throws the die that lands on that face; no die is spent.
class DaFuWengZhiDingShaiZiWindow : public BoundWindow<MainDaFuWengZhiDingShaiZiWindowCollect> {
public:
    DaFuWengZhiDingShaiZiWindow();
    ~DaFuWengZhiDingShaiZiWindow() override;
    void OnSystemBackKey() override { CloseSelf(); }
    // The cell of index k (0-based) was chosen: face k + 1.
    void Choose(int k);

protected:
    void OnPageBuilt() override;
};

// The candy levels, highest first, those claimed marked.
class DaFuWengTangGuoLevelInfosWindow : public BoundWindow<MainDaFuWengTangGuoLevelInfosWindowCollect> {
public:
    DaFuWengTangGuoLevelInfosWindow();
    ~DaFuWengTangGuoLevelInfosWindow() override;
    void OnSystemBackKey() override { CloseSelf(); }

protected:
    void OnPageBuilt() override;
};
