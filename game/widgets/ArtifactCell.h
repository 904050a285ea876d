#pragma once
// Artifact cells: a hero's doll slots and backpack lists, between which artifacts are dragged (within one
// hero or, on the meeting screen, between two), and a read-only row over a list of ids.
//
// Every cell of a group may be dragged from and dropped on. The artifact being dragged is the
// dispatcher's overlay while the drag lasts, owned by the cell it left; a doll slot takes only an
// artifact of its body kind that its hero may use, and a swap only when the other side may take the
// slot's artifact back. Artifacts move only through TakeArtifact and PlaceArtifact, so every drop takes
// exactly one artifact from its source and puts one into its target (and one back for a swap). A cell or
// group that goes away mid-drag takes the overlay down and is forgotten by the rest.

#include <cstdint>
#include <memory>
#include <vector>

#include "game/model/heroes/ArtifactTemplate.h"
#include "game/widgets/DragControl.h"

class ArtifactCell;
class Hero;
class Surface;

// A doll slot's index (-1 for a backpack entry) and the artifact id there (0xFFFF none).
struct ArtifactSlot {
    int32_t slot = -1;
    uint16_t id = 0xFFFF;
};

class ArtifactCellGroup {
public:
    ArtifactCellGroup() = default;
    ~ArtifactCellGroup();
    ArtifactCellGroup(const ArtifactCellGroup&) = delete;
    ArtifactCellGroup& operator=(const ArtifactCellGroup&) = delete;

    const std::vector<ArtifactCell*>& Cells() const { return m_cells; }

private:
    friend class ArtifactCell;
    std::vector<ArtifactCell*> m_cells;
};

class ArtifactDragItem : public DragItem<ArtifactCell> {
public:
    ArtifactSlot entry;

protected:
    void DrawItem(Surface& surface, const Rect& rect) const override;
};

class ArtifactCell : public DragControl<ArtifactCell, ArtifactDragItem> {
public:
    static constexpr int32_t DragDistance = 5;

    ArtifactCell(ArtifactCellGroup* group, ViewDispatcher* owner, CommandListener* listener, const Rect& rect,
                 Size cellSize, int32_t id);
    ~ArtifactCell() override;

    virtual void OnDragEnter(ArtifactDragItem& item);
    virtual void OnDragLeave();
    virtual void OnDrop() = 0;
    virtual void OnDragHover() = 0;
    virtual void OnDragBegin(ArtifactDragItem& item) { (void)item; }
    virtual void OnDragEnd() { }
    virtual ArtifactSlot TakeArtifact(int32_t sourceIndex) = 0;
    virtual ArtifactSlot PlaceArtifact(int32_t index, const ArtifactSlot& entry) = 0;
    // Whether the cell could take the artifact back at the index (the other half of a swap).
    virtual bool Accepts(int32_t index, uint16_t artifact) const
    {
        (void)index;
        (void)artifact;
        return true;
    }

protected:
    void BeginDrag(int32_t sourceIndex, const ArtifactSlot& entry, Point pen);
    void TrackDrag(Point pen);
    void EndDrag();
    ArtifactDragItem* Hovering() const { return m_hovering; }
    Size CellSize() const { return m_cellSize; }

private:
    friend class ArtifactCellGroup;

    ArtifactCellGroup* m_group;
    Size m_cellSize;
};

// A cell as the artifact cells draw it: a black outline around, a dim fill (darker when empty), a bevel
// (sunken when asked) and the artifact's picture. An id without a template draws as an empty cell.
void DrawArtifactCell(Surface& surface, const Rect& rect, uint16_t artifact, bool sunken);
// The id when the installed database knows it, else none: an unknown id is an empty cell.
uint16_t KnownArtifact(uint16_t artifact);

// One doll slot of a hero.
class ArtifactDollSlot : public ArtifactCell {
public:
    static constexpr uint16_t SourceOutline = 0x001F;
    static constexpr uint16_t FitsOutline = 0xFFE0;

    ArtifactDollSlot(ArtifactCellGroup* group, ViewDispatcher* owner, CommandListener* listener, Point origin,
                     Size cellSize, int32_t id);

    // The owning screen binds the slot to a hero and its doll slot index (none: an empty cell).
    void SetHero(Hero* hero, int32_t slot);
    Hero* GetHero() const { return m_hero; }
    int32_t Slot() const { return m_slot; }
    uint16_t Artifact() const;
    bool FitsFlag() const { return m_fits; }
    // The artifact is of this slot's body kind and the hero may use it.
    bool Fits(uint16_t artifact) const;

    void Draw() override;
    void OnPenDown(Point point) override;
    void OnPenMove(Point point) override;
    void OnPenUp(Point point) override;
    void OnClick(Point point) override;

    void OnDrop() override;
    void OnDragHover() override;
    void OnDragBegin(ArtifactDragItem& item) override;
    void OnDragEnd() override;
    ArtifactSlot TakeArtifact(int32_t sourceIndex) override;
    ArtifactSlot PlaceArtifact(int32_t index, const ArtifactSlot& entry) override;
    bool Accepts(int32_t index, uint16_t artifact) const override;

private:
    bool m_tapArmed = false;
    Hero* m_hero = nullptr;
    int32_t m_slot = -1;
    Point m_penDown;
    bool m_pressed = false;
    bool m_fits = false;
};

// The cells of a backpack list or an artifact row: a scroll button 15 pixels deep at each end and the
// cells from 16 pixels after the start, one pixel apart. Visible cell i shows list index (first + i)
// mod n while i < n (n the number of ids).
struct ArtifactCellLayout {
    static constexpr int32_t ButtonDepth = 15;
    static constexpr int32_t CellsStart = 16;
    static constexpr int32_t BackButtonId = 101;
    static constexpr int32_t ForwardButtonId = 102;
    static constexpr uint32_t Horizontal = 1;

    bool horizontal;
    int32_t count;
    Size cellSize;

    Size ListSize() const;
    // Relative to the list.
    Rect CellRect(int32_t cell) const;
    Rect BackButtonRect() const;
    Rect ForwardButtonRect() const;
    // The cell under a point relative to the list, -1 off the cells (the buttons included).
    int32_t CellAt(Point local) const;
    // The list index a visible cell shows, -1 for none.
    int32_t ListIndex(int32_t first, int32_t cell, int32_t idCount) const;
    // The first index after a scroll button (back -1, forward +1), wrapping; unchanged while every id is
    // shown, 0 for no ids.
    int32_t Scrolled(int32_t first, int32_t step, int32_t idCount) const;
};

// A row or column of cells over a hero's backpack.
class ArtifactList : public ArtifactCell {
public:
    ArtifactList(ArtifactCellGroup* group, ViewDispatcher* owner, CommandListener* listener, Point origin,
                 Size cellSize, int32_t cellCount, uint32_t orientation, int32_t id);

    // The owning screen binds the list to a hero's backpack (none: empty cells).
    void SetHero(Hero* hero);
    Hero* GetHero() const { return m_hero; }
    int32_t FirstIndex() const { return m_first; }
    void SetFirstIndex(int32_t first) { m_first = first; }
    // The artifact a visible cell shows, none past the ids.
    uint16_t ArtifactInCell(int32_t cell) const;
    const ArtifactCellLayout& Layout() const { return m_layout; }
    int32_t CellUnder(Point point) const;

    void Draw() override;
    void OnPenDown(Point point) override;
    void OnPenMove(Point point) override;
    void OnPenUp(Point point) override;
    void OnClick(Point point) override;

    void OnDrop() override;
    void OnDragHover() override;
    ArtifactSlot TakeArtifact(int32_t sourceIndex) override;
    ArtifactSlot PlaceArtifact(int32_t index, const ArtifactSlot& entry) override;

private:
    class InnerListener : public CommandListener {
    public:
        explicit InnerListener(ArtifactList& list) : m_list(list) { }
        void OnCommand(View* sender, int32_t code, int32_t value) override;

    private:
        ArtifactList& m_list;
    };

    const std::vector<uint16_t>* Ids() const;
    int32_t IdCount() const;
    // Puts the backpack in the new order (ids only: nothing in the backpack acts on the hero).
    void SetBackpack(const std::vector<uint16_t>& ids);

    InnerListener m_inner{*this};
    bool m_tapArmed = false;
    int32_t m_pressedCell = -1;
    Point m_penDown;
    int32_t m_first = 0;
    ArtifactCellLayout m_layout;
    Hero* m_hero = nullptr;
};

// A read-only row over a list of ids kept alive by its caller; a tap shows the artifact's information.
class ArtifactRow : public Control {
public:
    ArtifactRow(ViewDispatcher* owner, CommandListener* listener, const std::vector<uint16_t>& ids, Point origin,
                Size cellSize, int32_t cellCount, uint32_t orientation, int32_t id);

    int32_t FirstIndex() const { return m_first; }
    uint16_t ArtifactInCell(int32_t cell) const;

    void Draw() override;
    void OnPenDown(Point point) override;
    void OnPenUp(Point point) override;
    void OnClick(Point point) override;

private:
    class InnerListener : public CommandListener {
    public:
        explicit InnerListener(ArtifactRow& row) : m_row(row) { }
        void OnCommand(View* sender, int32_t code, int32_t value) override;

    private:
        ArtifactRow& m_row;
    };

    InnerListener m_inner{*this};
    int32_t m_clickedCell = -1;
    int32_t m_pressedCell = -1;
    int32_t m_first = 0;
    ArtifactCellLayout m_layout;
    const std::vector<uint16_t>& m_ids;
};
