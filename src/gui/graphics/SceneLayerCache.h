#pragma once

#include "gui/graphics/CompressedImageBands.h"
#include "gui/graphics/PackedImageRows.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTransform>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QPainter;

namespace hl::gui {

// Keeps the picture of a scene's items as a scene widget shows them and
// blits it while nothing in the scene and none of the widget's size and
// transform changed, so a frame that only the background, the foreground
// or the selection needs, or a plain expose, does not paint thousands of
// items again.
//
// Over an opaque background (PaintOver) the picture holds the background
// and the items, so that a blitted frame is the straight one exactly;
// otherwise it holds the items alone, on transparent, and is blended over
// the background as they would be, which may round antialiased and
// translucent pixels the other way. It is made on the second paint after a
// change only: a scene that changes on every frame pays for no pictures it
// would throw away. Straight painting is kept for what a picture cannot
// match: other paint engines (printing, vector output), a painter with a
// world transform, opacity below one or another composition mode, and
// device transforms other than the device's pixel ratio and a whole-pixel
// offset.
//
// A change of a few items keeps the picture: the areas they cover are
// painted again in it, with the background and just the items there,
// before the next blit.
//
// A new transform or size, where the last whole picture took long to
// paint, may keep the old picture as a preview: a paint that allows it
// shows the preview mapped to the new transform, while the new picture is
// painted in slices over later turns of the event loop (ContinueRender).
// The picture is blitted once complete; a paint that allows no preview
// completes it first. Any change told meanwhile starts it again.
//
// At rest the picture waits compressed in bands of rows and is blitted
// from them, each band the paint may reach unpacked in turn into a scratch
// image. A whole picture is compressed as soon as it is made, unless it
// follows another soon; one that a repair or a scroll changed, which needs
// its pixels as they are, waits for Pack, called once the view has rested
// a while, so that a run of scroll steps unpacks it once and compresses it
// once.
class SceneLayerCache {
public:
    SceneLayerCache();
    ~SceneLayerCache();
    SceneLayerCache(const SceneLayerCache&) = delete;
    SceneLayerCache& operator=(const SceneLayerCache&) = delete;

    // Paints render(painter, nullptr) or the picture of it. size is that of
    // the widget, transform its scene transform; render takes the painter's
    // pen, brush, font and render hints as they are on entry and the
    // painter's world transform as the identity. render(painter, &area)
    // paints the items over area alone, a rectangle of widget pixels the
    // painter is clipped to.
    // slice(painter, restart, budget) paints the next part of the whole
    // picture for about budget milliseconds, from the start after restart
    // (the painter as render takes it), and returns whether that was the
    // last. With a slicer, a progressive frame may show the preview while
    // the picture is painted in slices.
    using RenderSlice = std::function<bool(QPainter&, bool, double)>;
    template <typename Render>
    void Paint(QPainter& painter, const QSize& size, const QTransform& transform, Render&& render,
        const RenderSlice* slice = nullptr, bool progressive = false)
    {
        Use use = Prepare(painter, size, transform, false, progressive && slice);
        if (use == Use::Finish && !slice) {
            CancelRender();
            use = Prepare(painter, size, transform, false, false);
        }
        switch (use) {
        case Use::Preview:
            PaintPreview(painter);
            return;
        case Use::Finish:
            FinishRender(*slice);
            Paint(painter, size, transform, render, slice, false);
            return;
        case Use::Picture:
            Blit(painter);
            return;
        case Use::Repair:
            RepairPicture(BeginRepair(painter), render);
            Blit(painter);
            return;
        case Use::Make:
            MakePicture(BeginPicture(painter), render);
            Blit(painter);
            PackMadePicture();
            return;
        case Use::Straight:
            break;
        }
        const auto start = StartTiming();
        std::forward<Render>(render)(painter, nullptr);
        NoteWholeRender(start);
    }

    // Paints background(painter), then render(painter), or the picture of
    // both, for a background that covers the widget opaquely. The picture
    // then holds the whole frame as painted straight, pixel for pixel. Each
    // frame paints the background once more off screen, and the picture is
    // blitted only while that is the very background it was made over.
    void PaintOver(QPainter& painter, const QSize& size, const QTransform& transform,
        const std::function<void(QPainter&)>& background,
        const std::function<void(QPainter&, const QRect*)>& render, const RenderSlice* slice = nullptr,
        bool progressive = false);

    // Paints a slice of the picture being painted for about budget
    // milliseconds; true once it is complete (or was dropped meanwhile),
    // when the next paint blits it. Not while painting.
    bool ContinueRender(double budget, const RenderSlice& slice);
    // Paints the rest of the picture being painted at once.
    void FinishRender(const RenderSlice& slice);
    // Whether a picture is being painted in slices.
    bool IsRendering() const { return m_rendering; }
    // Whether the next picture is likely painted in slices after a preview.
    bool MaySliceNextPicture() const { return !m_preview.isNull() && m_wholeRender >= m_smallRender; }
    // Whether a paint with these would show the preview.
    bool WillShowPreview(const QPainter& painter, const QSize& size, const QTransform& transform, bool overBackground) const;
    // A last whole picture that took less than smallRender milliseconds is
    // painted whole again after a change of the transform, as it fits in a
    // frame; slices take about slice milliseconds each.
    void SetSlicing(double slice, double smallRender);
    double GetSlice() const { return m_slice; }

    // Something the items paint changed: the next paint is straight, or
    // starts the picture being painted in slices again.
    void Clear();
    // The transform or the size changes: as Clear, but the picture, if there
    // is one, stays as the preview until the next is complete.
    void ClearKeepingPreview();
    // The view scrolled by whole pixels from the transform of the picture
    // to the new one: the picture moves along and only the strips it
    // uncovers are painted again before the next blit. False, and nothing
    // changed, for any other change of the transform or when the strips
    // would be most of the picture.
    bool Scroll(const QTransform& transform);
    // What the items paint over area, in widget pixels, changed: the
    // picture is painted again there before its next blit. Areas that
    // together cover much of the picture clear it; overlapping ones are
    // painted as one where their union is no larger than both.
    void Invalidate(const QRect& area);
    bool HasPicture() const { return m_hasPicture; }
    // Whether the picture was changed as it is since it was last
    // compressed, and waits for Pack.
    bool IsPackDue() const { return m_packDue && m_hasPicture; }
    // The view is at rest: the picture waits compressed. Not while
    // painting.
    void Pack();
    // Pictures of fewer bytes than smallest stay as they are; bands hold
    // rows rows each; a whole picture made within rest milliseconds of
    // the last waits for Pack too.
    void SetPacking(std::size_t smallest, int rows, double rest = RestMilliseconds);
    // The milliseconds without a frame after which a view calls Pack.
    static constexpr int RestMilliseconds = 400;
    // Packs one more band of the compressed picture tighter, a few
    // milliseconds' work; false once nothing is left to pack so. Not while
    // painting.
    bool PackDenselyStep();
    bool IsDensePackDue() const { return IsPicturePacked() && !m_rendering && !m_packed.IsPackedDensely(); }
    // Whether the picture waits compressed.
    bool IsPicturePacked() const { return m_hasPicture && !m_packed.IsNull(); }
    // The bytes of the images held: the picture (as it is held, compressed
    // or not), its background, the preview and the picture being painted
    // in slices with its background, each once however many share it.
    std::size_t GetHeldBytes() const;
    // Whether a change over an opaque background makes the picture at the
    // next paint rather than painting straight once: for a render that is
    // faster into an image of its own (painted in bands on worker threads).
    void SetPicturesAtOnce(bool atOnce) { m_picturesAtOnce = atOnce; }
    // Called on the picture's painter, as the areas leave it, after the
    // areas of a repair are rendered: a render that leaves part of an
    // area's paint for later, to paint those of all areas at once, finishes
    // it then. The areas it is given then do not overlap.
    void SetAreasRendered(std::function<void(QPainter&)> rendered) { m_areasRendered = std::move(rendered); }
    // The widget is out of sight: the pictures go, and the next paint is
    // straight. Not while painting.
    void Release();

private:
    // Preview: show the preview while the picture is painted in slices;
    // Finish: complete those first, then blit.
    enum class Use { Straight, Make, Repair, Picture, Preview, Finish };

    Use Prepare(
        const QPainter& painter, const QSize& size, const QTransform& transform, bool overBackground, bool progressive);
    // Whether a paint at the size may show the preview while the picture is
    // painted in slices.
    bool MayRenderInSlices(const QSize& size, double ratio, bool overBackground) const;
    // No picture yet, for a paint of the size and transform.
    void StartAnew(const QSize& size, const QTransform& transform, double ratio, bool overBackground);
    // The picture to paint in slices: sized for the widget, a painter open
    // on it with the state of painter.
    void BeginRender(const QPainter& painter);
    // Over the opaque background the frame painted, once.
    void FillRender(const QImage& background);
    void CompleteRender();
    void CancelRender();
    void PaintPreview(QPainter& painter) const;
    static std::int64_t StartTiming();
    void NoteWholeRender(std::int64_t start);
    QPainter& BeginPicture(const QPainter& painter);
    // Sized for the widget, transparent, with a painter open on it.
    QPainter& BeginImage(QImage& image, const QPainter& painter);
    // A painter open on the picture as it is.
    QPainter& BeginRepair(const QPainter& painter);
    void EndPicture(bool made);
    // Nothing painted on the pictures, which hold nothing of use.
    void ReleasePictures();
    // Renders onto the picture's painter and ends it.
    template <typename Render>
    void MakePicture(QPainter& imagePainter, Render& render)
    {
        const auto start = StartTiming();
        try {
            render(imagePainter, nullptr);
        } catch (...) {
            EndPicture(false);
            throw;
        }
        EndPicture(true);
        NoteWholeRender(start);
    }
    // Paints the picture again over each area of m_repairAreas and ends it.
    template <typename Render>
    void RepairPicture(QPainter& imagePainter, Render& render)
    {
        try {
            // Areas painted together are painted apart from each other.
            const std::vector<QRect> apart = m_areasRendered ? MakeRepairAreasApart() : std::vector<QRect>();
            for (const QRect& area : m_areasRendered ? apart : m_repairAreas) {
                StartArea(area);
                render(imagePainter, &area);
                EndArea();
            }
            if (m_areasRendered) {
                m_areasRendered(imagePainter);
            }
        } catch (...) {
            EndPicture(false);
            throw;
        }
        EndPicture(true);
    }
    // Saves the picture painter's state, clips it to area and clears the
    // picture there, to the background under the items if it holds one.
    void StartArea(const QRect& area);
    // The pixels of m_repairAreas in rectangles apart from each other.
    std::vector<QRect> MakeRepairAreasApart() const;
    void EndArea();
    void Blit(QPainter& painter) const;
    // The picture compressed into m_packed, where it is large enough to
    // matter.
    void PackPicture();
    // A whole picture just made waits compressed from now on.
    void PackMadePicture();
    // The picture's pixels as they are, in m_image, to be changed there.
    void UnpackPicture();
    // The rows of the picture the painter may paint, in its pixels.
    std::pair<int, int> FindPaintedRows(const QPainter& painter) const;
    static void Copy(QPainter& painter, const QImage& image);
    // The background into m_nextBackground, which lives for the frame.
    void PaintBackground(const QPainter& painter, const std::function<void(QPainter&)>& background);
    // Where m_nextBackground is not m_background moved by the scroll since
    // the picture was made, in widget pixels; false when that is most of it.
    bool FindUnscrolledBackground(std::vector<QRect>& areas) const;
    // Joins the stale areas nearest to each other, in pairs, down to fewer.
    void JoinNearestAreas();

    // Held while it holds the picture only: in m_image while it is made or
    // changed, in m_packed at rest; never both.
    QImage m_image;
    CompressedImageBands m_packed;
    bool m_packDue = false;
    std::size_t m_smallestPacked = 256 * 1024;
    int m_packRows = 32;
    double m_rest = RestMilliseconds;
    // When the last whole picture was made (StartTiming), 0 for never.
    std::int64_t m_lastMade = 0;
    std::unique_ptr<QPainter> m_imagePainter;
    bool m_hasPicture = false;
    // The picture holds a background, m_background, under the items; it is
    // kept packed, as backgrounds are mostly flat, and compared with the
    // frame's own, m_nextBackground, which goes with the frame.
    bool m_overBackground = false;
    PackedImageRows m_background;
    QImage m_nextBackground;
    // Device pixels the picture moved since m_background was painted.
    QPoint m_backgroundShift;
    // Where the picture is out of date, with the pixels of all, and the
    // rectangles a repair paints. They may overlap: each is cleared and
    // painted whole.
    std::vector<QRect> m_stale;
    double m_stalePixels = 0.0;
    std::vector<QRect> m_repairAreas;
    std::function<void(QPainter&)> m_areasRendered;
    // What the picture, or the straight paint before it, was made for.
    bool m_valid = false;
    bool m_picturesAtOnce = false;
    QSize m_size;
    QTransform m_transform;
    double m_pixelRatio = 1.0;
    // The milliseconds of the last whole picture, painted at once or in
    // slices.
    double m_wholeRender = 0.0;
    double m_slice = 8.0;
    double m_smallRender = 10.0;
    // The picture of an earlier transform, shown mapped to the new one
    // while the new one is painted in slices.
    QImage m_preview;
    QTransform m_previewTransform;
    bool m_previewOverBackground = false;
    // The picture being painted in slices, for m_size and m_transform;
    // m_renderRestart: from the start at the next slice.
    bool m_rendering = false;
    QImage m_renderImage;
    // Its background: as the frame painted it until the first slice,
    // packed from then on.
    QImage m_renderBackgroundImage;
    PackedImageRows m_renderBackground;
    bool m_renderFilled = false;
    bool m_renderRestart = false;
    double m_renderTime = 0.0;
    // While a slice is painted: a Clear waits until it ends.
    bool m_inSlice = false;
    bool m_renderDropped = false;
    std::unique_ptr<QPainter> m_renderPainter;
};

} // namespace hl::gui
