#include "game/dialogs/files/HallOfFameDialog.h"

#include "game/media/TextComposer.h"
#include "game/media/TextStylePreset.h"
#include "game/media/UiText.h"
#include "game/media/UiTextIds.h"
#include "game/model/files/SaveSlots.h"
#include "game/widgets/ModalQuit.h"
#include "game/widgets/TextButton.h"
#include "vuvoz/gfx/Surface.h"
#include "vuvoz/ui/MessageDialog.h"

#include <tuple>

namespace {

enum HallOfFameText : int32_t {
    ResetCaption = 7,
    ResetQuestion = 203,
    RankHead = 286,
    LandHead = 287,
    DateHead = 288,
    DaysHead = 289,
    ScoreHead = 290,
    HallOfFameTitle = 300,
};

constexpr TextStyle RowStyle{1, 0xC618, 0, TextDecoration::DropShadow};
constexpr TextStyle HighlightStyle{1, 0xFE10, 0, TextDecoration::DropShadow};
constexpr int32_t RowTop = 32;
constexpr int32_t RowPitch = 14;

struct Column {
    int32_t x;
    int32_t width;
    int32_t headText;
};
// Rank, land, date, days, score, from the client's left edge.
constexpr Column Columns[] = {
    {0, 30, RankHead}, {30, 120, LandHead}, {150, 50, DateHead}, {200, 40, DaysHead}, {240, 40, ScoreHead}};

}  // namespace

HallOfFameDialog::HallOfFameDialog(ViewDispatcher* owner, const String& path) : FramedDialog(owner, -1), m_path(path)
{
    std::ignore = m_table.Load(m_path);  // a missing or damaged file shows the entries read before the damage
}

HallOfFameDialog::HallOfFameDialog(ViewDispatcher* owner, const String& path, const HighScoreEntry& entry)
    : HallOfFameDialog(owner, path)
{
    m_highlight = m_table.Insert(entry);
    // Saved even when the entry did not qualify; a file that cannot be written stays as it was.
    std::ignore = m_table.Save(m_path);
}

void HallOfFameDialog::OnCreate()
{
    const Rect c = GetClientRect();
    AddNewChild<TextButton>(Owner(), this, Rect{c.x + c.w / 2 - 55, c.y + c.h - 20, 50, 19}, UiTextId::Ok, DialogOk,
                            ViewVisibleEnabled);
    AddNewChild<TextButton>(Owner(), this, Rect{c.x + c.w / 2 + 5, c.y + c.h - 20, 50, 19}, ResetCaption, ResetId,
                            ViewVisibleEnabled);
}

void HallOfFameDialog::Reset()
{
    QuestionDialog question(Owner(), String(), UiTextString(ResetQuestion), -1);
    const int32_t answer = question.DoModal();
    if (PassOnQuit(answer) || answer != DialogYes)
        return;
    m_table.Clear();
    m_highlight = -1;
    std::ignore = m_table.Save(m_path);  // as after an entry: a file that cannot be written stays as it was
    Invalidate();
}

void HallOfFameDialog::OnCommand(View* sender, int32_t, int32_t)
{
    if (sender == nullptr)
        return;
    if (sender->Id() == DialogOk)
        EndDialog(DialogOk);
    else if (sender->Id() == ResetId)
        Reset();
}

void HallOfFameDialog::DrawBody(const Rect& body)
{
    Surface* surface = BackBuffer();
    if (surface == nullptr)
        return;
    auto draw = [&](const TextStyle& style, const String& text, const Rect& box, uint32_t align) {
        TheTextComposer.DrawCentred(style, *surface, text, box, align);
    };
    draw(TextStylePreset::Title, UiTextString(HallOfFameTitle), Rect{body.x, body.y, body.w, 15}, AlignNone);
    for (const Column& column : Columns)
        draw(TextStylePreset::Caption, UiTextString(column.headText),
             Rect{body.x + column.x, body.y + 17, column.width, 15}, AlignTop);
    const std::vector<HighScoreEntry>& entries = m_table.Entries();
    for (int32_t row = 0; row < Rows; ++row) {
        const TextStyle& style = row == m_highlight ? HighlightStyle : RowStyle;
        const int32_t y = body.y + RowTop + RowPitch * row;
        auto cell = [&](int32_t column) {
            return Rect{body.x + Columns[column].x, y, Columns[column].width, RowPitch};
        };
        // The file's figures are drawn as they are, held within their columns: a negative count shows as 0,
        // and a name or count wider than its column is cut to it.
        auto fitted = [&](const String& text, int32_t column, uint32_t align) {
            draw(style, TheTextComposer.TruncateToWidth(text, Columns[column].width, style), cell(column), align);
        };
        auto count = [](int32_t value) { return String::Format(u"%d", value < 0 ? 0 : value); };
        draw(style, String::Format(u"%d.", row + 1), cell(0), AlignNone);
        if (row < static_cast<int32_t>(entries.size())) {
            const HighScoreEntry& entry = entries[static_cast<size_t>(row)];
            fitted(entry.landName, 1, AlignLeft);
            // Every date is as wide as any other (a day, a month's three letters, a year of at most four
            // digits), so it stays whole as the layout has it.
            draw(style, FormatSaveTime(entry.date, false), cell(2), AlignNone);
            fitted(count(entry.days), 3, AlignNone);
            fitted(count(entry.score), 4, AlignNone);
        } else {
            const String dash(u"-");
            draw(style, dash, cell(1), AlignLeft);
            for (int32_t column = 2; column < 5; ++column)
                draw(style, dash, cell(column), AlignNone);
        }
    }
}

void HallOfFameEntry::EnterFinishedGame(const String& path, const HighScoreEntry& entry)
{
    HallOfFameDialog dialog(&m_dispatcher, path, entry);
    dialog.DoModal();
}
