// The information dialogs in one table: the texts each shows, the icons it draws, its width by the
// message dialogs' rule, and its end with 0 on a tap (the witch hut also through its Ok button).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/dialogs/info/InfoDialog.h"
#include "game/dialogs/info/LuckMoraleDialog.h"
#include "game/dialogs/info/SkillInfoDialog.h"
#include "game/dialogs/info/SpellInfoDialog.h"
#include "game/dialogs/visits/WitchHutDialog.h"
#include "game/media/DrawingRoutines.h"
#include "game/media/SpriteManager.h"
#include "game/media/TextStylePreset.h"
#include "game/media/UiText.h"
#include "tests/support/DialogTestKit.h"
#include "vuvoz/ui/ViewDispatcher.h"

namespace {

struct SpriteCount {
    uint32_t sprite;
    int count;
};

struct InfoRow {
    const char* name;
    std::function<std::unique_ptr<Dialog>(ViewDispatcher*)> make;
    // The explanation the dialog shows, and the text id it must be.
    std::function<String(Dialog&)> text;
    std::u16string expectedText;
    int32_t contentWidth;
    // Icons that must not be there (count 0) or stand whole exactly so often.
    std::vector<SpriteCount> sprites;
    // Draws the expected icons for the dialog's content rect: drawing them again over the picture must
    // change nothing.
    std::function<void(Surface&, const Rect& body)> icons;
    // Where the closing tap lands, relative to the dialog's top-left; (-1, -1): outside the dialog.
    Point tap;
};

template <class D>
std::function<String(Dialog&)> TextOf(const String& (D::*text)() const)
{
    return [text](Dialog& dialog) { return (static_cast<D&>(dialog).*text)(); };
}

// The icons of a luck or morale dialog: centred in what the title, the text and their gaps leave, less the
// bottom 20 pixels.
Rect IconArea(const Rect& body, int32_t titleId, const char16_t* text)
{
    const int32_t used = WrappedHeight(UiTextString(titleId), body.w, TextStylePreset::Title) + 10 +
        WrappedHeight(String(text), body.w, TextStylePreset::Body) + 10;
    return Rect{body.x, body.y + used, body.w, body.h - used - 20};
}

std::function<void(Surface&, const Rect&)> MoraleIcons(const char16_t* text, int32_t value)
{
    return [=](Surface& s, const Rect& body) { DrawMoraleIcons(s, IconArea(body, 375, text), value); };
}

std::function<void(Surface&, const Rect&)> LuckIcons(const char16_t* text, int32_t value)
{
    return [=](Surface& s, const Rect& body) { DrawLuckIcons(s, IconArea(body, 376, text), value); };
}

// The opaque parts of a skill's icon box (the darkening is not drawn twice): the icon and the frame.
void SkillIcon(Surface& s, const Rect& box, int32_t skill)
{
    DrawSpriteCentered(s, 738 + static_cast<uint32_t>(skill), box, 63, Point{});
    DrawLineFrame(s, Rect{box.x - 1, box.y - 1, box.w + 2, box.h + 2}, 0);
}

const std::vector<InfoRow>& Rows()
{
    static const std::vector<InfoRow> rows = {
        {"MoralePlusTwo",
         [](ViewDispatcher* o) { return std::make_unique<LuckMoraleDialog>(o, false, int8_t{2}, 1); },
         TextOf(&LuckMoraleDialog::Text),
         u"Good morale may result in extra attacks for affected troops.",
         145,
         {{116, 0}},
         MoraleIcons(u"Good morale may result in extra attacks for affected troops.", 2),
         Point{20, 20}},
        {"MoraleMinusOne",
         [](ViewDispatcher* o) { return std::make_unique<LuckMoraleDialog>(o, false, int8_t{-1}, 1); },
         TextOf(&LuckMoraleDialog::Text),
         u"Bad morale may cause your troops to freeze in combat.",
         143,
         {{117, 1}},
         MoraleIcons(u"Bad morale may cause your troops to freeze in combat.", -1),
         Point{-1, -1}},
        {"LuckNeutral",
         [](ViewDispatcher* o) { return std::make_unique<LuckMoraleDialog>(o, true, int8_t{0}, 3); },
         TextOf(&LuckMoraleDialog::Text),
         u"With neutral luck your troops' attacks will be unmodified.",
         144,
         {{119, 1}, {118, 0}},
         LuckIcons(u"With neutral luck your troops' attacks will be unmodified.", 0),
         Point{20, 20}},
        {"LuckMinusOne",
         [](ViewDispatcher* o) { return std::make_unique<LuckMoraleDialog>(o, true, int8_t{-1}, 3); },
         TextOf(&LuckMoraleDialog::Text),
         u"Bad luck reduces affected troops' damage by half.",
         142,
         {{120, 1}, {119, 0}},
         LuckIcons(u"Bad luck reduces affected troops' damage by half.", -1),
         Point{20, 20}},
        // Diplomacy at Advanced: a long description (162 characters) widens the dialog.
        {"SkillDiplomacyAdvanced",
         [](ViewDispatcher* o) { return std::make_unique<SkillInfoDialog>(o, 3, 1, 0); },
         TextOf(&SkillInfoDialog::Description),
         u"",
         170,
         {{738 + 3, 1}},
         [](Surface& s, const Rect& body) {
             const int32_t t = WrappedHeight(UiTextString(377 + 3), body.w, TextStylePreset::Title);
             SkillIcon(s, Rect{body.x + body.w / 2 - 18, body.y + t + 20, 36, 30}, 3);
         },
         Point{20, 20}},
        {"SpellLightningBoltExpert",
         [](ViewDispatcher* o) { return std::make_unique<SpellInfoDialog>(o, 5, 3, 2); },
         TextOf(&MessageDialog::Text),
         u"",
         145,
         {{830, 1}, {784 + 5, 1}},
         [](Surface& s, const Rect& body) {
             const int32_t cx = body.x + body.w / 2, bottom = body.y + body.h;
             TheSpriteManager.Draw(830, s, cx - 30, bottom - 62);
             TheSpriteManager.Draw(784 + 5, s, cx - 15, bottom - 55);
         },
         Point{20, 20}},
        // The width follows the greeting as stored (104 characters), whatever the skill's name.
        {"WitchHutTeachesLogistics",
         [](ViewDispatcher* o) { return std::make_unique<WitchHutDialog>(o, 16, 5); },
         TextOf(&WitchHutDialog::Text),
         u"",
         156,
         {{738 + 16, 1}},
         [](Surface& s, const Rect& body) {
             const int32_t title = WrappedHeight(UiTextString(562), body.w, TextStylePreset::Title);
             const String greeting = String::Format(UiText(642), UiText(377 + 16));
             const int32_t text = WrappedHeight(greeting, body.w, TextStylePreset::Body);
             SkillIcon(s, Rect{body.x + body.w / 2 - 18, body.y + title + 5 + text + 10, 36, 30}, 16);
         },
         Point{20, 20}},
    };
    return rows;
}

class InfoDialogTable : public DialogFixture, public ::testing::WithParamInterface<InfoRow> { };

TEST_P(InfoDialogTable, ShowsItsTextsAndIconsAndEndsWithZeroOnATap)
{
    const InfoRow& row = GetParam();
    std::unique_ptr<Dialog> dialog = row.make(&h.Dispatcher());
    bool checked = false;
    h.After(3, [&] {
        ASSERT_EQ(h.Dispatcher().TopModal(), dialog.get());
        const Rect rect = dialog->AbsoluteRect();
        EXPECT_EQ(rect.w - 32, row.contentWidth);
        if (!row.expectedText.empty()) {
            EXPECT_EQ(row.text(*dialog).ToUtf8(), String(row.expectedText.c_str()).ToUtf8());
        }
        EXPECT_FALSE(row.text(*dialog).IsEmpty());
        // Title and explanation drawn in their presets.
        EXPECT_GT(CountColour(rect, TextStylePreset::Title.draw.colour), 20);
        EXPECT_GT(CountColour(rect, TextStylePreset::Body.draw.colour), 20);
        for (const SpriteCount& sprite : row.sprites)
            EXPECT_EQ(CountSprite(rect, sprite.sprite), sprite.count) << "sprite " << sprite.sprite;
        Surface redrawn(h.BackBuffer());
        Rect body = rect;
        row.icons(redrawn, body.Deflate(16));
        EXPECT_TRUE(SameRegion(redrawn, rect)) << "the icons are not where they belong";
        Snapshot();
        checked = true;
        if (row.tap.x < 0) {
            h.PostTap(2, 2);
        } else {
            h.PostTap(rect.x + row.tap.x, rect.y + row.tap.y);
        }
    });
    EXPECT_EQ(dialog->DoModal(), DialogOk);
    EXPECT_TRUE(checked);
}

INSTANTIATE_TEST_SUITE_P(InfoDialogs, InfoDialogTable, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<InfoRow>& info) { return std::string(info.param.name); });

using InfoDialogBehaviour = DialogFixture;

TEST_F(InfoDialogBehaviour, WitchHutNamesTheSkillAndItsOkButtonEndsWithZero)
{
    WitchHutDialog dialog(&h.Dispatcher(), 16, 5);
    EXPECT_EQ(dialog.Text().ToUtf8(),
              "An ancient witch living in a strange hut welcomes you, teaching you Logistics for her own inscrutable "
              "purposes.");
    h.After(3, [&] {
        View* ok = dialog.FindChild(DialogOk);
        ASSERT_NE(ok, nullptr);
        const Rect client = dialog.GetClientRect();
        EXPECT_EQ(ok->GetRect(), (Rect{client.x + client.w / 2 - 20, client.y + client.h - 20, 40, 19}));
        const Rect r = ok->AbsoluteRect();
        h.PostTap(r.x + 5, r.y + 5);
    });
    EXPECT_EQ(dialog.DoModal(), DialogOk);
}

// A skill of no description text still lays out: name, level and icon, 52 pixels for the icon part.
TEST_F(InfoDialogBehaviour, SkillHeightsFollowTheDescription)
{
    SkillInfoDialog dialog(&h.Dispatcher(), 3, 1, 0);
    const Size content = dialog.GetContentSize();
    const int32_t name = WrappedHeight(UiTextString(377 + 3), content.w, TextStylePreset::Title);
    const int32_t description = WrappedHeight(dialog.Description(), content.w, TextStylePreset::Body);
    EXPECT_GT(description, 11);  // wraps to more than one line
    EXPECT_EQ(content.h, name + description + 62 + 24);
}

}  // namespace
