#pragma once

#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <array>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace hl::gui {

class LabelCrowding;

// A text in a scene that gives way to the texts before it where they would
// overlap (see LabelCrowding).
class CrowdedLabel {
public:
    CrowdedLabel() = default;
    CrowdedLabel(const CrowdedLabel&) = delete;
    CrowdedLabel& operator=(const CrowdedLabel&) = delete;
    virtual ~CrowdedLabel();

    // Whether the text gives way at the scale last decided: it is then not
    // painted. After a new scale the text is decided here, when first read.
    bool IsCrowded() const;

protected:
    // Takes part in the crowding; once.
    void JoinCrowding(LabelCrowding& crowding);
    // The text's place changed: the crowding is decided again before the
    // next frame.
    void NoteCrowdingChange();

    using Corners = std::array<QPointF, 4>;
    // The text's outline in scene units, corner by corner, as its layout
    // last made it. Kept here alone: the crowding makes its outline in
    // pixels from it where it reads one, and ten thousand labels each kept
    // both.
    const Corners& GetCorners() const { return m_corners; }
    // A new layout. Where the crowding decided on the outline before, it
    // keeps that one aside until it decides again.
    void SetCorners(const Corners& corners);
    // Whether the text has an outline now, laying it out where it waits
    // (see SetCorners); false for none.
    virtual bool HasCrowdingCorners() const = 0;
    // After IsCrowded changed: the text is to be painted again.
    virtual void OnCrowdingChanged() = 0;
    // Whether the text was decided before the change told: a frame decides
    // a text before it first paints it, and its coming shows it anyway.
    bool WasCrowdingDecided() const { return m_crowdingDecided; }
    // Whether the user put the text where it is: such texts are decided
    // before the others and so never give way to one placed by default.
    virtual bool IsPlacedByUser() const { return false; }
    // Where the outline lies at every scale: within the scene rectangle
    // widened by the pixels. False for a text that cannot tell; the labels
    // are then decided all at once at each scale.
    virtual bool GetCrowdingScaleFreeBounds(QRectF& /*sceneRect*/, double& /*reachPixels*/) const { return false; }

private:
    friend class LabelCrowding;

    LabelCrowding* m_crowding = nullptr;
    int m_crowdingIndex = -1;
    int m_crowdingOrder = -1;
    // The outline in pixels as last decided is these mapped by the
    // crowding's scale, or the one it kept aside since a new layout. The
    // cells it covers and the normals of its edges are made from it where
    // needed: ten thousand labels kept them for the few that meet others.
    Corners m_corners;
    // The scale, by the crowding's count of scales decided as read, at
    // which the text was decided and its outline made: a zoom step marks
    // ten thousand labels undecided by counting once rather than by
    // touching each.
    std::uint32_t m_crowdingDecidedEpoch = 0;
    std::uint32_t m_crowdingQuadEpoch = 0;
    bool m_crowded = false;
    bool m_crowdingDecided = false;
    bool m_crowdingQuadValid = false;
    bool m_crowdingPlacedByUser = false;
    // Told of a change since the last decision.
    bool m_crowdingNoted = false;
    // Filed in the crowding's cells of all outlines at once, as last
    // decided from the start, and not filed again since.
    bool m_crowdingFiledAtOnce = false;
};

// The labels of one scene widget, of which a label is left out where its
// text overlaps a label made before it, at the widget's scale: at a zoom
// where thousands of labels crowd each other their texts are unreadable,
// and painting them all cost most of each frame. Decided for the scale
// alone, so that a scroll and a picture painted in parts keep the same
// labels.
class LabelCrowding {
public:
    LabelCrowding();
    LabelCrowding(const LabelCrowding&) = delete;
    LabelCrowding& operator=(const LabelCrowding&) = delete;
    ~LabelCrowding();

    // Decides again which labels give way when their places or the scale
    // changed since the last time; the labels whose decision changed are
    // told, but for the first decision at a scale begun (BeginScale), at
    // which every label is painted anew.
    void Refresh(const QTransform& transform);
    // The transform has a new scale: where every text can tell where it
    // lies at any scale, a label is decided only when read (see IsCrowded),
    // over the labels before it that it may overlap, with the decision that
    // deciding all of them gives. Otherwise, or where much of the labels
    // can show in the widget's rectangle (pixels) anyway, the next Refresh
    // decides all.
    void BeginScale(const QTransform& transform, const QRectF& shown);
    // Whether the labels at the scale begun are all decided at once: much
    // of them can show.
    bool DecidesAllAtOnce() const { return m_pending && m_pendingBroken; }
    std::size_t GetCount() const { return m_labelCount; }

private:
    friend class CrowdedLabel;

    // Stands in the order for a label gone since all were decided: the
    // places after it keep their numbers, and it never crowds one out.
    class Gap : public CrowdedLabel {
    private:
        bool HasCrowdingCorners() const override { return false; }
        void OnCrowdingChanged() override {}
    };

    void Add(CrowdedLabel& label);
    void Remove(CrowdedLabel& label);
    void Note(CrowdedLabel& label);
    // Every label in order, from the start.
    void DecideAll(const QTransform& scale);
    // Only the labels told of a change, and those after them whose
    // decision theirs may change: the same decision as DecideAll.
    void DecideChanged(const QTransform& scale);
    // The label's outline at the scale into its cells; false for none.
    bool MakeQuad(CrowdedLabel& label, const QTransform& scale) const;
    // The label's outline in pixels as last made (see MakeQuad).
    std::array<QPointF, 4> GetQuad(const CrowdedLabel& label) const;
    // The label lays out new corners: the outline decided on is kept
    // aside while it may still be read.
    void KeepQuad(const CrowdedLabel& label);
    void File(int order);
    void Unfile(int order);
    // Whether a shown label before the label overlaps it.
    bool IsCrowdedOut(int order) const;
    // The cells of pixels that the label's outline, made, covers: columns
    // from, to, then rows from, to.
    void GetCells(const CrowdedLabel& label, std::int64_t* cells) const;
    // Calls `visit` with the order of each label filed in the cells, until
    // it answers true; whether it did.
    template <class Visit>
    bool AnyFiledIn(const std::int64_t* cells, Visit&& visit) const;
    // The label told of a new decision where tell.
    void SetCrowded(CrowdedLabel& label, bool crowded, bool tell = true);
    // Files the labels by where they lie at every scale; false where one
    // cannot tell.
    bool FileScaleFree();
    void ScaleFreeCells(const QRectF& rect, int& left, int& top, int& right, int& bottom) const;
    // Whether the label waits to be decided at the scale begun.
    bool IsPending(const CrowdedLabel& label) const { return m_pending && label.m_crowdingDecidedEpoch != m_scaleEpoch; }
    // The label and the labels before it on which its decision depends.
    void DecidePending(CrowdedLabel& label);
    void MakePendingQuad(CrowdedLabel& label) const;
    // Earlier labels whose outlines may overlap the label's, by where they
    // lie at every scale, in order: their outlines are made only as the
    // decision comes to them.
    void FindCandidatesBefore(const CrowdedLabel& label, std::vector<int>& candidates);
    // Closes the places of the labels gone in the list of all.
    void CompactLabels();
    // Whether the labels since the last decision are decided on their own:
    // labels come at the end of the order and gone ones leave gaps in it.
    bool DecidesChangesAlone() const { return m_decided && !m_changedAll && !m_pending; }
    // Too many changes to decide one by one.
    bool HasManyChanges() const;

    // In the order they came; null where one went.
    std::vector<CrowdedLabel*> m_labels;
    std::size_t m_labelCount = 0;
    // In the order of the decision: those the user placed first, and the
    // labels that came since at the end; gaps where labels went.
    std::vector<CrowdedLabel*> m_order;
    Gap m_gap;
    std::size_t m_gaps = 0;
    // Places in the order after a label gone since the last decision that
    // it may have crowded out.
    std::vector<int> m_afterGone;
    // The labels with an outline, by place in m_order, in the cells of
    // pixels they cover: cells in the range the outlines covered when all
    // were last decided in one array, others by key.
    std::vector<int>* FindCell(std::int64_t column, std::int64_t row);
    const std::vector<int>* FindCell(std::int64_t column, std::int64_t row) const;
    std::vector<int>& GetCell(std::int64_t column, std::int64_t row);
    std::vector<std::vector<int>> m_grid;
    std::int64_t m_gridLeft = 0;
    std::int64_t m_gridTop = 0;
    std::int64_t m_gridColumns = 0;
    std::int64_t m_gridRows = 0;
    std::unordered_map<std::int64_t, std::vector<int>> m_cells;
    // Outlines too far apart for the array, filed all at once from the
    // start: the labels by place in m_order, ordered by cell key, and each
    // key with where its labels start. Thousands of cells by key, each a
    // list of its own, cost more than the decision.
    void FileAtOnce();
    // Empties the cells by key.
    void FreeCellsByKey();
    std::vector<std::pair<std::int64_t, int>> m_filedAtOnce;
    std::vector<std::int64_t> m_filedKeys;
    std::vector<int> m_filedStarts;
    std::vector<CrowdedLabel*> m_noted;
    // The outlines last decided on of the few labels laid out anew since.
    mutable std::unordered_map<const CrowdedLabel*, std::array<QPointF, 4>> m_keptQuads;
    // The label whose outline is being made: its new layout needs no
    // outline kept aside.
    mutable const CrowdedLabel* m_making = nullptr;
    // A change that the labels told of cannot be decided alone.
    bool m_changedAll = true;
    bool m_changed = true;
    bool m_decided = false;
    // Labels are decided when read, at m_scale; broken by a change after
    // which all are decided again.
    bool m_pending = false;
    bool m_pendingBroken = false;
    // Counts the scales begun whose labels are decided when read.
    std::uint32_t m_scaleEpoch = 0;
    // The labels in m_order by their scale-free rectangles: a grid over
    // their extent, and those that cover too many of its cells.
    bool m_scaleFreeStale = true;
    bool m_scaleFreeFiled = false;
    QRectF m_scaleFreeExtent;
    int m_scaleFreeColumns = 0;
    int m_scaleFreeRows = 0;
    std::vector<std::vector<int>> m_scaleFreeCells;
    std::vector<int> m_scaleFreeWide;
    double m_maximumReach = 0.0;
    // Of each label in m_order as last filed by where it lies at every
    // scale: that rectangle and its reach as the text told them, and the
    // look-up that last met it, side by side for the look-ups, which test
    // many labels and read few of them.
    struct ScaleFreePlace {
        QRectF rect;
        double reach = 0.0;
        std::uint64_t seenStamp = 0;
    };
    std::vector<ScaleFreePlace> m_scaleFreePlaces;
    std::uint64_t m_seenStamp = 0;
    QTransform m_transform;
    // The scale of the outlines decided from the start.
    QTransform m_scale;
};

} // namespace hl::gui
