/*
 * Holds the player's choices of difficulty, race and control for each slot in widgets, and copies
 * them to the given ScenarioInfo when the dialog closes. OnCreate builds two rows of buttons with
 * one entry per slot, so slot i, m_raceButtons[i] and m_typeButtons[i] belong together. A race
 * button steps itself through its own listener, while the type buttons, the difficulty bar and the
 * text buttons report to OnCommand. Flipping a type button leads on to UpdateOkButton, and both Ok
 * and Cancel run WriteChoices before EndDialog.
 */
#include "game/dialogs/files/ScenarioSettingsDialog.h"

#include "game/dialogs/files/ScenarioRows.h"
#include "game/media/DrawingRoutines.h"
#include "game/media/TextComposer.h"
#include "game/media/TextStylePreset.h"
#include "game/media/UiSprite.h"
#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/model/world/ScenarioInfo.h"
#include "game/widgets/PlayerColours.h"
#include "game/widgets/TextButton.h"
#include "game/widgets/TextLabel.h"
#include "vuvoz/gfx/Fill.h"
#include "vuvoz/gfx/Line.h"
#include "vuvoz/gfx/Surface.h"

namespace {

// Sizes the tab bar and bounds the stored difficulty in OnCreate. Name texts and cell sprites are
// both found by adding an index below this count to a first id, so they must run in the same
// order.
constexpr int32_t DifficultyCount = 5;
constexpr uint16_t DisabledCover = 0x4208;
constexpr uint16_t SelectedCellFrame = 0xF800;

// Takes one pixel off each side: 34 by 34 at (10, 20) becomes 32 by 32 at (11, 21). A side shorter
// than 2 would turn negative.
Rect Shrunk(const Rect& r)
{
    return Rect{r.x + 1, r.y + 1, r.w - 2, r.h - 2};
}

// The slot buttons' black frame; the rect inside it.
Rect FrameSlotButton(Surface& surface, const Rect& rect)
{
    FrameRect(surface, rect, 0, 255);
    return Shrunk(rect);
}

// Dims what is already on the surface, so it has to be the last step of a Draw.
void CoverDisabled(Surface& surface, const Rect& rect)
{
    FillRect(surface, rect, DisabledCover, 128);
}

}  // namespace

// The level names are consecutive texts, so the difficulty must lie in 0 to 4; OnCreate brings the
// record's value into that range before its first call.
String FormatDifficulty(int32_t difficulty)
{
    return String::Format(u"#FCCC%s: #FFF0%s", UiText(UiTextId::DifficultyLevel),
                          UiText(UiTextId::DifficultyNames + difficulty));
}

PlayerTypeButton::PlayerTypeButton(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t id,
                                   int32_t colour, int32_t type, uint32_t flags)
    : Button(owner, listener, rect, id, flags), m_colour(colour), m_type(type)
{ }

// Any type other than human becomes human. Only the value changes here: OnCommand must invalidate
// the button and recheck Ok afterwards.
void PlayerTypeButton::Flip()
{
    m_type = m_type == PlayerSlot::ControlHuman ? PlayerSlot::ControlComputer : PlayerSlot::ControlHuman;
}

void PlayerTypeButton::Draw()
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    const Rect r = AbsoluteRect();
    const Rect inside = FrameSlotButton(*surface, r);
    // The slot's colour goes down before the bevel and the sign, so it tints neither of them.
    FillRect(*surface, inside, PlayerColourOf(m_colour), 96);
    DrawBevel(*surface, inside, IsPressed() ? uint32_t{ButtonPressedFlag} : 0u);
    DrawSpriteCentered(*surface, m_type == PlayerSlot::ControlHuman ? UiSprite::HumanPlayer : UiSprite::ComputerPlayer,
                       inside, 63, Point{0, 0});
    if (!IsEnabled())
        CoverDisabled(*surface, r);
}

PlayerRaceButton::PlayerRaceButton(ViewDispatcher* owner, const Rect& rect, int32_t id, int32_t colour, int32_t race)
    : Button(owner, nullptr, rect, id, race == PlayerSlot::RandomRace ? ViewVisibleEnabled : ViewVisible),
      m_fixed(race != PlayerSlot::RandomRace),
      m_colour(colour),
      m_race(race)
{
    // The base constructor runs before m_stepper exists, so it is given no listener and the
    // stepper is set here, once it has been built.
    SetListener(&m_stepper);
}

void PlayerRaceButton::Stepper::OnCommand(View*, int32_t code, int32_t)
{
    // The modulus counts the random value as one of the stops, so the step after RandomRace leads
    // back to race 0.
    if ((code == NotifyClick && !m_button.m_fixed) || code == NotifyDoubleClick)
        m_button.m_race = (m_button.m_race + 1) % (PlayerSlot::RandomRace + 1);
    m_button.Invalidate();
}

void PlayerRaceButton::Draw()
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    const Rect r = AbsoluteRect();
    const Rect inside = FrameSlotButton(*surface, r);
    DrawSpriteCentered(*surface, UiSprite::RaceIcon(m_race), inside, 63, Point{0, 0});
    DrawBevel(*surface, inside, IsPressed() ? uint32_t{ButtonPressedFlag} : 0u);
    if (!IsEnabled())
        CoverDisabled(*surface, r);
}

DifficultyTabBar::DifficultyTabBar(ViewDispatcher* owner, CommandListener* listener, const Rect& rect, int32_t id,
                                   uint32_t flags)
    : TabBar(owner, listener, rect, DifficultyCount, id, flags)
{ }

void DifficultyTabBar::DrawCell(int32_t index, uint32_t state, const Rect& rect)
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    // The sprite keeps clear of the outermost pixel, which is where the selection frame is drawn.
    const Rect inside = Shrunk(rect);
    DrawSpriteCentered(*surface, UiSprite::Difficulty + static_cast<SpriteId>(index), inside, 63, Point{0, 0});
    if ((state & CellSelected) != 0)
        FrameRect(*surface, rect, SelectedCellFrame, 255);
    if (!IsEnabled())
        CoverDisabled(*surface, rect);
}

ScenarioSettingsDialog::ScenarioSettingsDialog(ViewDispatcher* owner, ScenarioInfo* info, bool savedGame)
    : FramedDialog(owner, -1), m_info(info), m_savedGame(savedGame)
{ }

void ScenarioSettingsDialog::OnCreate()
{
    // Without a record no child is made, and OnCommand ignores everything for the same reason.
    if (m_info == nullptr)
        return;
    const Rect c = GetClientRect();
    // A name read from a file may be of any length: cut off where the line ends, as the lists cut it.
    AddNewChild<TextLabel>(Owner(), Rect{c.x, c.y, c.w, 15},
                           TheTextComposer.ClipToWidth(m_info->name, c.w, TextStylePreset::Title), AlignNone,
                           TextStylePreset::Title);
    // Corrects the record itself, before the value is used to pick a text and a cell.
    if (m_info->difficulty < 0 || m_info->difficulty >= DifficultyCount)
        m_info->difficulty = ScenarioInfo::DifficultyNormal;
    // Made before the bar, because OnCommand writes to this label whenever the bar reports.
    m_difficultyLabel =
        AddNewChild<TextLabel>(Owner(), Rect{c.x, c.y + 20, c.w, 15}, FormatDifficulty(m_info->difficulty), AlignNone,
                               TextStylePreset::Caption);
    m_difficultyBar = AddNewChild<DifficultyTabBar>(Owner(), this, Rect{c.x + c.w / 2 - 95, c.y + 35, 190, 38},
                                                    DifficultyBarId, m_savedGame ? ViewVisible : ViewVisibleEnabled);
    m_difficultyBar->SetSelected(m_info->difficulty);

    const int32_t n = static_cast<int32_t>(m_info->slots.size());
    for (int32_t i = 0; i < n; ++i) {
        const PlayerSlot& slot = m_info->slots[static_cast<size_t>(i)];
        // Buttons are 34 wide with gaps of 3, so n of them take 37 * n - 3. With two slots and a
        // client width of 270 the row is 71 wide and starts at c.x + 135 - 35 = c.x + 100, the
        // second button at c.x + 137.
        const int32_t x = c.x + c.w / 2 - (37 * n - 3) / 2 + 37 * i;
        m_raceButtons.push_back(AddNewChild<PlayerRaceButton>(Owner(), Rect{x, c.y + 80, 34, 22}, RaceButtonIds + i,
                                                              slot.colour, slot.race));
        int32_t type = slot.control;
        // A saved game shows the control it was stored with. A new one derives it from what the
        // map allows, and where that is open only the first slot starts as human: slots allowing
        // either, computer, either begin as human, computer, computer.
        if (!m_savedGame) {
            if (slot.typeByte == PlayerSlot::AllowedHuman)
                type = PlayerSlot::ControlHuman;
            else if (slot.typeByte == PlayerSlot::AllowedComputer)
                type = PlayerSlot::ControlComputer;
            else
                type = i == 0 ? PlayerSlot::ControlHuman : PlayerSlot::ControlComputer;
        }
        // Only a slot that allows either player in a new game can be tapped; the others are shown
        // disabled.
        const bool choosable = !m_savedGame && slot.typeByte == PlayerSlot::AllowedEither;
        m_typeButtons.push_back(AddNewChild<PlayerTypeButton>(Owner(), this, Rect{x, c.y + 105, 34, 34},
                                                              TypeButtonIds + i, slot.colour, type,
                                                              choosable ? ViewVisibleEnabled : ViewVisible));
    }
    // Starts disabled; UpdateOkButton decides once all type buttons are in place.
    m_okButton = AddNewChild<TextButton>(Owner(), this, Rect{c.x + c.w / 2 - 80, c.y + c.h - 20, 50, 19}, UiTextId::Ok,
                                         DialogOk, ViewVisible);
    AddNewChild<TextButton>(Owner(), this, Rect{c.x + c.w / 2 - 25, c.y + c.h - 20, 50, 19}, UiTextId::Info, InfoId,
                            ViewVisibleEnabled);
    AddNewChild<TextButton>(Owner(), this, Rect{c.x + c.w / 2 + 30, c.y + c.h - 20, 50, 19}, UiTextId::Cancel,
                            DialogCancel, ViewVisibleEnabled);
    UpdateOkButton();
}

// Must run again after any change of a type button, as it reads their current values and not the
// record.
void ScenarioSettingsDialog::UpdateOkButton()
{
    bool human = false;
    for (const PlayerTypeButton* button : m_typeButtons)
        human = human || button->Type() == PlayerSlot::ControlHuman;
    if (m_okButton != nullptr) {
        m_okButton->SetEnabled(human);
        m_okButton->Invalidate();
    }
}

void ScenarioSettingsDialog::WriteChoices()
{
    m_info->difficulty = m_difficultyBar->Selected();
    // Testing the type buttons' count covers the race buttons too, because OnCreate adds one of
    // each per slot.
    for (size_t i = 0; i < m_info->slots.size() && i < m_typeButtons.size(); ++i) {
        m_info->slots[i].control = m_typeButtons[i]->Type();
        m_info->slots[i].race = m_raceButtons[i]->Race();
    }
}

void ScenarioSettingsDialog::ShowInfo()
{
    // The record is passed as it stands, without choices still held in the widgets, since those
    // are written only on closing.
    ShowScenarioInfo(Owner(), *m_info);
}

void ScenarioSettingsDialog::OnCommand(View* sender, int32_t code, int32_t)
{
    if (sender == nullptr || m_info == nullptr)
        return;
    const int32_t id = sender->Id();
    if ((id == DialogOk || id == DialogCancel) && code == NotifyClick) {
        WriteChoices();
        EndDialog(id);
    } else if (id == DifficultyBarId) {
        m_difficultyLabel->SetText(FormatDifficulty(m_difficultyBar->Selected()));
        m_difficultyLabel->Invalidate();
    } else if (id == InfoId) {
        ShowInfo();
    } else if (id >= TypeButtonIds && id < TypeButtonIds + static_cast<int32_t>(m_typeButtons.size()) &&
               code == NotifyClick && !m_savedGame) {
        // The id gives the slot: 202 is the third button, index 2. Race ids start at 150, so the
        // two ranges stay apart up to 50 slots.
        m_typeButtons[static_cast<size_t>(id - TypeButtonIds)]->Flip();
        sender->Invalidate();
        UpdateOkButton();
    }
}
