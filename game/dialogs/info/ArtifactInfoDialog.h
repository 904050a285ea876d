#pragma once
// ArtifactInfoDialog: an artifact's name, description, use requirement (green when the hero shown meets
// it, red otherwise or without a hero) and picture; any tap closes it with 0. An id with no template
// (none in the installed database) shows nothing but the frame.

#include "game/media/TextStyle.h"
#include "vuvoz/base/String.h"
#include "vuvoz/ui/FramedDialog.h"

class ArtifactTemplate;
class Hero;

class ArtifactInfoDialog : public FramedDialog {
public:
    static constexpr int32_t TextWidth = 140;
    static constexpr uint16_t MetColour = 0x67EC;
    static constexpr uint16_t UnmetColour = 0xFB0C;

    ArtifactInfoDialog(ViewDispatcher* owner, uint16_t artifact, const Hero* hero);

    Size GetContentSize() override;
    void OnCreate() override { }
    void DrawBody(const Rect& bodyRect) override;
    void OnPenUp(Point point) override;

    const String& Requirement() const { return m_requirement; }
    const TextStyle& RequirementStyle() const { return m_requirementStyle; }

private:
    String Name() const;
    String Description() const;

    uint16_t m_artifact;
    const Hero* m_hero;
    const ArtifactTemplate* m_template;
    String m_requirement;
    TextStyle m_requirementStyle;
};
