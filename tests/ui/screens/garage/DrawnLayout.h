#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/DrawList.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RootPanel.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Stage.h"
#include "engine/ui/TextField.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiSettings.h"
#include "ui/framework/bindings/MainMainWindowCollect.h"
#include "ui/screens/main/MainWindow.h"

// What the player sees of the lobby's pages: which widgets are shown, where texts draw their
// glyphs, and what the window paints at a point.
namespace drawn_layout {

using engine::ui::Rect;
using engine::ui::TextField;
using engine::ui::Widget;

// Shown to the player: on the stage, and neither it nor any parent hidden.
inline bool Shown(const Widget* widget) {
    if (!widget || !widget->IsOnStage()) return false;
    for (const Widget* w = widget; w; w = w->GetParent())
        if (!w->IsShownByPages() || !w->IsActive()) return false;
    return true;
}

// A rectangle of a widget in stage units.
inline Rect StageRect(const Widget* w, Rect local) {
    const engine::Vector2 a = w->LocalToGlobal({local.x, local.y});
    const engine::Vector2 b = w->LocalToGlobal({local.XMax(), local.YMax()});
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

inline Rect FieldRect(const Widget* w) {
    return StageRect(w, {0, 0, w->GetWidth(), w->GetHeight()});
}

inline Widget* Child(Widget* owner, const char* name) {
    auto* panel = dynamic_cast<engine::ui::Panel*>(owner);
    return panel ? panel->GetChild(name) : nullptr;
}

inline TextField* TextChild(Widget* owner, const char* name) {
    return dynamic_cast<TextField*>(Child(owner, name));
}

// Scrolls the lobby's shop pane so the widget stands a third of the way down it; the caller runs
// a frame after.
inline void ScrollShopTo(MainWindow& lobby, const Widget* widget) {
    engine::ui::Panel* pane = lobby.uis->ShopPage.root.Get();
    engine::ui::ScrollArea* scroll = pane->GetScrollArea();
    const float top = widget->LocalToGlobal({0, 0}).y - pane->LocalToGlobal({0, 0}).y;
    scroll->SetPosY(scroll->GetPosY() + top - pane->GetHeight() / 3);
}

// The window's fonts, as a window lays texts out with them.
inline engine::ui::FontAtlas WindowFonts() {
    return engine::ui::FontAtlas(
        {engine::ui::UiSettings::textFontPath, engine::ui::UiSettings::fallbackFontPath});
}

// Where a text's glyphs land, laid out as the window lays them out; empty when none are drawn.
inline Rect DrawnRect(engine::ui::FontAtlas& fonts, const TextField* field) {
    const engine::ui::TextLayout layout =
        engine::ui::TextLayout::Build(fonts, field->GetText(), *field, 1.0f);
    if (layout.quads.empty()) return {};
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const auto& q : layout.quads) {
        x0 = std::min(x0, q.rect.x);
        y0 = std::min(y0, q.rect.y);
        x1 = std::max(x1, q.rect.XMax());
        y1 = std::max(y1, q.rect.YMax());
    }
    return StageRect(field, {x0, y0, x1 - x0, y1 - y0});
}

inline bool Inside(const Rect& inner, const Rect& outer) {
    constexpr float kSlack = 0.5f;  // rounding of glyph bitmaps
    return inner.width > 0 && inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.XMax() <= outer.XMax() + kSlack && inner.YMax() <= outer.YMax() + kSlack;
}

inline bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.XMax() && b.x < a.XMax() && a.y < b.YMax() && b.y < a.YMax();
}

// Each shown, non-empty text of the group draws inside its own field, the fields stand apart, and
// no text draws over the shown pictures beside it.
inline void ExpectLaidOutApart(engine::ui::FontAtlas& fonts, const std::vector<TextField*>& texts,
                               const std::vector<Widget*>& pictures) {
    std::vector<std::pair<std::string, Rect>> fields;
    for (TextField* text : texts) {
        ASSERT_NE(text, nullptr);
        if (!Shown(text) || text->GetText().empty()) continue;
        const Rect r = DrawnRect(fonts, text);
        const std::string name = text->GetParent()->GetName() + "." + text->GetName();
        const Rect field = FieldRect(text);
        EXPECT_TRUE(Inside(r, field)) << name << " \"" << text->GetText() << "\" leaves its field";
        for (const auto& [other, rect] : fields)
            EXPECT_FALSE(Overlap(field, rect)) << name << " lies over " << other;
        for (Widget* picture : pictures) {
            if (!Shown(picture)) continue;
            EXPECT_FALSE(Overlap(r, FieldRect(picture))) << name << " lies over " << picture->GetName();
        }
        fields.emplace_back(name, field);
    }
}

// The whole window's draw list with only this widget's branch of the tree shown: every sibling of
// it and of its parents is hidden while the list is built.
inline engine::ui::DrawList DrawnAlone(Widget* widget) {
    std::vector<Widget*> hidden;
    for (Widget* w = widget; w && w->GetParent(); w = w->GetParent())
        for (const auto& sibling : w->GetParent()->Children())
            if (sibling.get() != w && sibling->IsVisible()) {
                sibling->SetVisible(false);
                hidden.push_back(sibling.get());
            }
    engine::ui::DrawList list = engine::ui::BuildDrawList(
        *engine::ui::RootPanel::Get(), static_cast<int>(engine::ui::Stage::ScreenWidth()),
        static_cast<int>(engine::ui::Stage::ScreenHeight()));
    for (Widget* w : hidden) w->SetVisible(true);
    return list;
}

// Whether an opaque flat colour, or an opaque pixel of a picture drawn from its file, is painted
// at that stage point.
inline bool PaintedOpaque(const engine::ui::DrawList& list, engine::Vector2 p) {
    for (const engine::ui::DrawBatch& batch : list.batches) {
        const bool picture = batch.texture.kind == engine::ui::DrawTexture::Kind::Picture;
        if (batch.texture.kind != engine::ui::DrawTexture::Kind::None && !picture) continue;
        for (std::size_t i = 0; i + 2 < batch.triangles.size(); i += 3) {
            const auto& a = batch.triangles[i];
            const auto& b = batch.triangles[i + 1];
            const auto& c = batch.triangles[i + 2];
            if ((a.rgba & 0xffu) != 0xffu) continue;
            auto side = [&p](const engine::ui::DrawVertex& u, const engine::ui::DrawVertex& v) {
                return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x);
            };
            const float d0 = side(a, b), d1 = side(b, c), d2 = side(c, a);
            if (!((d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0))) continue;
            if (!picture) return true;
            // The picture's own alpha where the point falls: the texel at its interpolated coordinate.
            const float area = d0 + d1 + d2;
            if (area == 0) continue;
            const float u = (d1 * a.u + d2 * b.u + d0 * c.u) / area,
                        v = (d1 * a.v + d2 * b.v + d0 * c.v) / area;
            const auto& pictures = engine::ui::Pictures();
            if (static_cast<std::size_t>(batch.texture.page) >= pictures.size()) continue;
            const engine::ui::PicturePixels& pixels = pictures[static_cast<std::size_t>(batch.texture.page)];
            const int x = std::clamp(static_cast<int>(u * pixels.width), 0, pixels.width - 1);
            const int y = std::clamp(static_cast<int>(v * pixels.height), 0, pixels.height - 1);
            if (pixels.rgba[(static_cast<std::size_t>(y) * pixels.width + x) * 4 + 3] == 0xff) return true;
        }
    }
    return false;
}

}  // namespace drawn_layout
