#pragma once
// CapturedArtifactsDialog: the artifacts a hero takes from the hero he beat, shown before they are placed
// on him: one artifact large with its name and description, several in a scrolling row whose cells open
// the artifact's information. DoModal answers 0 (Ok).

#include <cstdint>
#include <vector>

#include "vuvoz/base/String.h"
#include "vuvoz/ui/FramedDialog.h"

class ArtifactRow;
class ArtifactTemplate;
class Hero;

class CapturedArtifactsDialog : public FramedDialog {
public:
    static constexpr int32_t RowId = 101;
    static constexpr int32_t OneText = 264;  // "You have captured an enemy artifact!"
    static constexpr int32_t SeveralText = 265;  // "You have captured %d enemy artifacts!"

    // The ids stay the caller's while the dialog runs.
    CapturedArtifactsDialog(ViewDispatcher* owner, const Hero& hero, const std::vector<uint16_t>& artifacts);

    Size GetContentSize() override;
    void OnCreate() override;
    void DrawBody(const Rect& bodyRect) override;

    const String& Message() const { return m_message; }
    ArtifactRow* Row() const { return m_row; }
    // The record of a single artifact (the ultimate artifact's own for its id), null for several.
    const ArtifactTemplate* SingleTemplate() const;

private:
    const Hero& m_hero;
    bool m_single;
    String m_message;
    const std::vector<uint16_t>& m_artifacts;
    ArtifactRow* m_row = nullptr;  // child
};
