// Coordinate systems: the description of a dataset's coordinate system with
// its datum, ellipsoid, grid, grid-to-ground correction, geoid and site
// calibration, and the ellipsoids, datums and grids of a collection
// document.

#include "reader/OstrelXmlElemReader.h"

#include "reader/OstrelPendingGuard.h"
#include "reader/OstrelReaderWords.h"
#include "reader/OstrelXmlElemReaderListener.h"

#include "ieObjects/IECoordinateSystem.h"
#include "ieObjects/IEGpsRawData.h"
#include "ieObjects/IELocalization.h"
#include "ieObjects/IEObjects.h"

#include <boost/make_shared.hpp>

namespace jov::ie {

using jov_text::CJovStringW;

namespace {

// Reads coordinate system elements into records and hands them to the reader's listener.
// ReadCoordSystemInfo builds a whole system from its parts, while the ReadCollection methods do
// the same for a single ellipsoid, datum or grid. A record can name another one by id before that
// one has been read, so such references are queued against the address of the record that waits.
// The methods therefore share one concern: whenever a record is copied, moved or dropped, its
// queued requests have to be retargeted, watched or withdrawn, or a later link would write into
// memory that is gone.
const char* const kCoordSystemsSource = "quorsdk\\iesdk\\olxmlparser\\reader\\OstrelXmlElemReader_CoordSystems";

// Type codes of the ids of the records read here.
constexpr std::int32_t kCoordSystemType = 21;
constexpr std::int32_t kEllipsoidType = 56;
constexpr std::int32_t kDatumType = 57;
constexpr std::int32_t kDatumTransformationType = 58;
constexpr std::int32_t kGridType = 59;
constexpr std::int32_t kGeoidType = 61;

// Request kinds: the ellipsoid or active transformation of a datum, the
// referenced point of a grid-to-ground origin.
constexpr std::int32_t kDatumPartRequest = 57;
// Both request kinds are passed to AddPendingReference together with the address of the waiting
// record, so that address has to stay valid until the request is linked, moved or withdrawn.
constexpr std::int32_t kOriginPointRequest = 100;

// Readers substitute "undefined" for a missing Source element, so a missing element and the
// explicit word both give 0.
constexpr detail::OstrelReaderWord kCsSourceWords[] = {
    {u"undefined", 0}, {u"predefined", 1}, {u"external", 2}, {u"userdefined", 3}};

// The high hex digit is the first axis and the low digit the second, with N = 1, E = 2, S = 4 and
// W = 8. So NE is 0x12 and EN is 0x21: the same two axes in the opposite order. A new entry has to
// follow this pattern.
constexpr detail::OstrelReaderWord kAxesWords[] = {{u"NE", 0x12}, {u"ES", 0x24}, {u"SW", 0x48}, {u"WN", 0x81},
                                                   {u"NW", 0x18}, {u"WS", 0x84}, {u"EN", 0x21}, {u"SE", 0x42}};

constexpr detail::OstrelReaderWord kPlacementIndexWords[] = {
    {u"not_provided", 0}, {u"user_defined", -1}, {u"center_point", -2}, {u"first_point", -3}};

constexpr detail::OstrelReaderWord kCalculationModeWords[] = {
    {u"not_provided", 0}, {u"legacy", 1}, {u"process_2013", 2}, {u"process_2021", 3}};

CJovStringW CsTag(const char16_t* name)
{
    return CJovStringW(name);
}

// Settles the watched requests when the element's reading ends, after every
// record of the reading is gone or kept by its new owner.
class OstrelCsWatchScope {
public:
    // Keeps only a reference, so the reader has to outlive the scope. Declare the scope before any
    // record of the element: locals are destroyed in reverse order, which makes this destructor
    // run last.
    explicit OstrelCsWatchScope(OstrelXmlElemReader& reader) : m_reader(reader) {}
    OstrelCsWatchScope(const OstrelCsWatchScope&) = delete;
    OstrelCsWatchScope& operator=(const OstrelCsWatchScope&) = delete;
    // Also runs while an exception unwinds, so requests of a half-read element are settled too.
    // Destructors are noexcept by default, so an exception leaving SettleWatchedRequests would end
    // the program.
    ~OstrelCsWatchScope() { m_reader.SettleWatchedRequests(); }

private:
    OstrelXmlElemReader& m_reader;
};

} // namespace

int OstrelXmlElemReader::ParseCsSource(const CJovStringW& word)
{
    return detail::OstrelReaderCodeOf(kCsSourceWords, word, kCoordSystemsSource,
                                      u"Unknown coordinate system source (%s)", 0);
}

// The last argument, 0x12, is the code of NE, the same direction the callers supply as text when
// the Axes element is missing.
int OstrelXmlElemReader::ParseAxesDirections(const CJovStringW& word)
{
    return detail::OstrelReaderCodeOf(kAxesWords, word, kCoordSystemsSource, u"Unknown axes directions (%s)", 0x12);
}

// Reads the parts in turn, gives the finished system to the listener and links the object that the
// listener returns under the system's id. The part records are shared pointers, so they can
// outlive this call if the system or the listener holds on to them. Localization, grid, datum,
// correction and geoid are all optional, whereas TypeCS is read as a required child.
void OstrelXmlElemReader::ReadCoordSystemInfo(const jov::XmlElement::Ptr& element)
{
    // Declared first: it looks at the records of this element after they
    // are gone or kept.
    OstrelCsWatchScope watch(*this);
    // The element is dereferenced right after this check, so the code relies on ThrowError not
    // returning.
    if (!element) {
        ThrowError(kCoordSystemsSource, __LINE__, CJovStringW(u"Dom element not valid for Coordinate system"));
    }
    cs_utils::DexCoordinateSystemInfo system;
    const int kind = ParseCoordinateKind(element->GetRequiredChildText(CsTag(u"jov:TypeCS")));
    jov::XmlElement::Ptr child;
    if (element->FindChild(CsTag(u"jov:Localization"), child)) {
        auto localization = boost::make_shared<DexLocalization>();
        ReadLocalization(*localization, child);
        // The listener has to accept the localization before the system refers to it. A refusal
        // ends the reading of the whole coordinate system, not just of this part.
        if (!m_listener->OnLocalization(localization)) {
            ThrowError(kCoordSystemsSource, __LINE__,
                       jov_text::Format(u"Localization %s not added", localization->GetName().GetString()));
        }
        system.SetLocalization(localization);
    }
    boost::shared_ptr<cs_utils::DexGrid> grid;
    if (element->FindChild(CsTag(u"jov:Grid"), child)) {
        grid = boost::make_shared<cs_utils::DexGrid>();
        // Watched before reading, so that requests are covered even if ReadGrid throws halfway.
        // The target is the projection inside the grid, not the grid, because that is where
        // ReadGrid moves the projection's datum requests. This needs GetProjection to give the
        // same object before and after SetProjection.
        WatchRequests(grid, &grid->GetProjection());
        ReadGrid(*grid, child);
        CJovStringW gridId;
        // The id is optional here: a grid without one still belongs to the system, but nothing can
        // refer to it by id.
        if (TryReadIdAttribute(child, gridId)) {
            LinkKept(gridId, grid, kGridType);
        }
    }
    boost::shared_ptr<cs_utils::DexDatum> datum;
    if (element->FindChild(CsTag(u"jov:Datum"), child)) {
        datum = boost::make_shared<cs_utils::DexDatum>();
        // Here the datum itself is the target, because ReadDatum queues its ellipsoid and active
        // transformation requests on the datum's own address.
        WatchRequests(datum, datum.get());
        ReadDatum(*datum, child);
        CJovStringW datumId;
        if (TryReadIdAttribute(child, datumId)) {
            LinkKept(datumId, datum, kDatumType);
        }
    } else {
        // Without a Datum element the system gets a datum that carries only a name. It has no id
        // and waits for nothing, so it is neither linked nor watched.
        datum = boost::make_shared<cs_utils::DexDatum>();
        datum->SetName(CsTag(u"WGS84"));
    }
    // The grid is null when the element has no Grid child. The datum is never null, since both
    // branches above create one.
    system.SetDefinition(kind, datum, grid);
    if (element->FindChild(CsTag(u"jov:Grid2Ground"), child)) {
        cs_utils::DexGrid2Ground grid2Ground;
        ReadGrid2Ground(grid2Ground, child);
        system.SetGrid2Ground(grid2Ground);
        // The origin read was a temporary: a point that is not linked yet
        // cannot reach the copies the record was given to.
        WithdrawTarget(&grid2Ground.GetOriginPoint());
    }
    if (element->FindChild(CsTag(u"jov:Geoid"), child)) {
        // Unlike grid and datum, a geoid goes through ReadIdAttribute rather than the Try form,
        // and its id is read before anything is built.
        const CJovStringW geoidId = ReadIdAttribute(child);
        auto geoid = boost::make_shared<cs_utils::DexGeoid>();
        ReadGeoid(*geoid, child);
        system.SetGeoid(geoid);
        LinkKept(geoidId, geoid, kGeoidType);
    } else {
        const CJovStringW name = element->GetChildText(CsTag(u"jov:GeoidName"), CJovStringW());
        const CJovStringW source = element->GetChildText(CsTag(u"jov:GeoidSource"), CJovStringW());
        const CJovStringW type = element->GetChildText(CsTag(u"jov:GeoidType"), CJovStringW());
        // The name decides whether there is a geoid at all: a source or type without a name is
        // ignored. A name alone gives a geoid with an empty file record and an empty type, since
        // the file is read only for a non-empty source and the type is mapped only when it is
        // present.
        if (!name.IsEmpty()) {
            // The older form names a model file beside the document.
            cs_utils::DexRegionalGeoid file;
            if (!source.IsEmpty()) {
                ReadDocumentFile(file, source);
            }
            auto geoid = boost::make_shared<cs_utils::DexGeoid>();
            geoid->SetName(name);
            geoid->SetRegionalGeoid(file, type.IsEmpty() ? CJovStringW() : MapGeoidType(type));
            system.SetGeoid(geoid);
        }
    }
    system.SetNote(element->GetChildText(CsTag(u"jov:Note"), CJovStringW()));
    system.SetOgcWktCode(element->GetChildText(CsTag(u"jov:OgcWktCode"), CJovStringW()));
    const CJovStringW id = ReadIdAttribute(element);
    // The system is a local that ends with this call, so its address cannot be linked. The
    // listener returns the pointer to link instead, and null means that it did not take the
    // system.
    void* linked = m_listener->OnCoordSystemInfo(id, system);
    if (linked == nullptr) {
        ThrowError(kCoordSystemsSource, __LINE__, jov_text::Format(u"Coordinate system %s not added", id.GetString()));
    }
    CJovStringW datasetName;
    // Reported only after the system was accepted, under the same id, so the listener already
    // knows the system the dataset name belongs to.
    if (element->TryGetAttribute(CsTag(u"name"), datasetName) && !datasetName.IsEmpty()) {
        m_listener->OnDatasetName(id, datasetName);
    }
    LinkObject(id, linked, kCoordSystemType);
}

// Fills the datum in place and queues references on its address. The caller therefore has to watch
// the datum, or guard it and retarget the requests if it is a temporary that gets copied.
void OstrelXmlElemReader::ReadDatum(cs_utils::DexDatum& datum, const jov::XmlElement::Ptr& element)
{
    CJovStringW id;
    if (TryReadIdAttribute(element, id)) {
        datum.SetId(id);
    }
    datum.SetName(element->GetRequiredChildText(CsTag(u"jov:Name")));
    datum.SetDisplayName(element->GetChildText(CsTag(u"jov:DisplayName"), CJovStringW()));
    datum.SetComment(element->GetChildText(CsTag(u"jov:Comment"), CJovStringW()));
    jov::XmlElement::Ptr child;
    CJovStringW reference;
    // Three forms are tried in order: a full definition inside the datum, a reference by id, and a
    // plain ellipsoid name. With a definition present, the Ellipsoid child is not looked at. With
    // neither child, the ellipsoid name is set to empty text.
    if (element->FindChild(CsTag(u"jov:EllipsoidDefinition"), child)) {
        auto ellipsoid = boost::make_shared<cs_utils::DexEllipsoidDefinition>();
        ReadEllipsoidDefinition(*ellipsoid, child);
        datum.SetEllipsoid(ellipsoid);
    } else if (element->TryGetChildAttribute(CsTag(u"jov:Ellipsoid"), CsTag(u"idRef"), reference)) {
        AddPendingReference(&datum, kDatumPartRequest, reference, 0);
    } else {
        datum.SetEllipsoidName(element->GetChildText(CsTag(u"jov:Ellipsoid"), CJovStringW()));
    }
    datum.SetSource(ParseCsSource(element->GetChildText(CsTag(u"jov:Source"), CsTag(u"undefined"))));
    datum.SetAliasDatum(element->GetChildText(CsTag(u"jov:AliasDatum"), CJovStringW()));
    datum.SetEpsgCode(element->GetChildText(CsTag(u"jov:EpsgCode"), CJovStringW()));
    jov::XmlElementIterator transformations(element, CsTag(u"jov:DatumTransformation"));
    while (transformations.Next(child)) {
        auto transformation = boost::make_shared<cs_utils::DexDatumTransformation>();
        ReadDatumTransformation(*transformation, child);
        // The transformation is added to the datum whether or not it has an id. The id only makes
        // it reachable for references such as ActiveTransformation.
        datum.AddTransformation(transformation);
        CJovStringW transformationId;
        if (TryReadIdAttribute(child, transformationId)) {
            LinkKept(transformationId, transformation, kDatumTransformationType);
        }
    }
    // Handled after the loop, so the datum's own transformations are already added and linked when
    // the active one is asked for. The request has the same kind and the same last argument as the
    // ellipsoid request, so only the referenced object tells the two apart.
    if (element->TryGetChildAttribute(CsTag(u"jov:ActiveTransformation"), CsTag(u"idRef"), reference)) {
        AddPendingReference(&datum, kDatumPartRequest, reference, 0);
    }
    datum.SetCTCode(element->GetChildText(CsTag(u"jov:CTCode"), CJovStringW()));
}

// Queues no references, which is why callers need no guard or watch for an ellipsoid.
void OstrelXmlElemReader::ReadEllipsoidDefinition(cs_utils::DexEllipsoidDefinition& ellipsoid,
                                                  const jov::XmlElement::Ptr& element) const
{
    CJovStringW id;
    if (TryReadIdAttribute(element, id)) {
        ellipsoid.SetId(id);
    }
    ellipsoid.Name = element->GetRequiredChildText(CsTag(u"jov:Name"));
    ellipsoid.Comment = element->GetChildText(CsTag(u"jov:Comment"), CJovStringW());
    ellipsoid.EpsgCode = element->GetChildText(CsTag(u"jov:EpsgCode"), CJovStringW());
    ellipsoid.Units = ParseLinearUnit(element->GetChildText(CsTag(u"jov:Units"), CsTag(u"meters")));
    ellipsoid.Source = ParseCsSource(element->GetChildText(CsTag(u"jov:Source"), CsTag(u"undefined")));
    // The axis stays in the unit the definition names.
    ellipsoid.A = element->GetChildDouble(CsTag(u"jov:A"), 0.0);
    double value = 0.0;
    // One shape parameter is kept, the first found in the order InvF, B, E, and ParamType records
    // which field is valid. An element with both InvF 298.257 and a B value keeps InvF and never
    // reads B. With none of them, ParamType keeps the value the record was created with. B is
    // stored unconverted, like A.
    if (element->TryGetChildDouble(CsTag(u"jov:InvF"), value)) {
        ellipsoid.InvF = value;
        ellipsoid.ParamType = cs_utils::DexEllipsoidDefinition::ptInvF;
    } else if (element->TryGetChildDouble(CsTag(u"jov:B"), value)) {
        ellipsoid.B = value;
        ellipsoid.ParamType = cs_utils::DexEllipsoidDefinition::ptB;
    } else if (element->TryGetChildDouble(CsTag(u"jov:E"), value)) {
        ellipsoid.E = value;
        ellipsoid.ParamType = cs_utils::DexEllipsoidDefinition::ptE;
    }
    ellipsoid.CTCode = element->GetChildText(CsTag(u"jov:CTCode"), CJovStringW());
}

// Leaves any open datum requests on the address of the grid's own projection. Callers have to
// cover that address, not the grid's.
void OstrelXmlElemReader::ReadGrid(cs_utils::DexGrid& grid, const jov::XmlElement::Ptr& element)
{
    CJovStringW id;
    if (TryReadIdAttribute(element, id)) {
        grid.SetId(id);
    }
    grid.SetName(element->GetRequiredChildText(CsTag(u"jov:Name")));
    grid.SetDisplayName(element->GetChildText(CsTag(u"jov:DisplayName"), CJovStringW()));
    grid.SetComment(element->GetChildText(CsTag(u"jov:Comment"), CJovStringW()));
    grid.SetEpsgCode(element->GetChildText(CsTag(u"jov:EpsgCode"), CJovStringW()));
    grid.SetRegion(element->GetChildText(CsTag(u"jov:Region"), CJovStringW()));
    grid.SetAxes(ParseAxesDirections(element->GetChildText(CsTag(u"jov:Axes"), CsTag(u"NE"))));
    grid.SetSource(ParseCsSource(element->GetChildText(CsTag(u"jov:Source"), CsTag(u"undefined"))));
    jov::XmlElement::Ptr child;
    if (element->FindChild(CsTag(u"jov:Projection"), child)) {
        cs_utils::DexProjection projection;
        // Declared after the projection, so it is destroyed first: if reading throws, the requests
        // are withdrawn while their target still exists.
        detail::OstrelPendingGuard guard(*this);
        guard.Add(&projection);
        ReadProjection(projection, child);
        grid.SetProjection(projection);
        // Datums named before they are read wait on the grid's own copy.
        RetargetRequests(&projection, &grid.GetProjection());
    }
    grid.SetCTCode(element->GetChildText(CsTag(u"jov:CTCode"), CJovStringW()));
}

void OstrelXmlElemReader::ReadGrid2Ground(cs_utils::DexGrid2Ground& grid2Ground, const jov::XmlElement::Ptr& element)
{
    // Only the scale factor is required. Each optional value that is missing leaves the record's
    // own default in place, and the values are stored as written, with no unit conversion.
    grid2Ground.SetScaleFactor(element->GetRequiredChildDouble(CsTag(u"jov:ScaleFactor")));
    double value = 0.0;
    if (element->TryGetChildDouble(CsTag(u"jov:Rotation"), value)) {
        grid2Ground.SetRotation(value);
    }
    if (element->TryGetChildDouble(CsTag(u"jov:Northing"), value)) {
        grid2Ground.SetNorthing(value);
    }
    if (element->TryGetChildDouble(CsTag(u"jov:Easting"), value)) {
        grid2Ground.SetEasting(value);
    }
    if (element->TryGetChildDouble(CsTag(u"jov:MapScaleFactor"), value)) {
        grid2Ground.SetMapScaleFactor(value);
    }
    if (element->TryGetChildDouble(CsTag(u"jov:Elevation"), value)) {
        grid2Ground.SetElevation(value);
    }
    jov::XmlElement::Ptr child;
    if (element->FindChild(CsTag(u"jov:OriginPoint"), child)) {
        cs_utils::Grid2GroundOrigin origin;
        detail::OstrelPendingGuard guard(*this);
        guard.Add(&origin);
        ReadGrid2GroundOrigin(origin, child);
        grid2Ground.SetOriginPoint(origin);
        // A point linked only later would be written into the temporary.
        RetargetRequests(&origin, const_cast<cs_utils::Grid2GroundOrigin*>(&grid2Ground.GetOriginPoint()));
    }
}

// North and East are required and are read as length measures. A missing height leaves the field
// untouched, so it is not forced to 0. The coordinates are read even when a reference point is
// named.
void OstrelXmlElemReader::ReadGrid2GroundOrigin(cs_utils::Grid2GroundOrigin& origin,
                                                const jov::XmlElement::Ptr& element)
{
    const jov::XmlElement::Ptr coords = element->GetRequiredChild(CsTag(u"jov:Coords"));
    origin.North = ReadRequiredChildMeasure(coords, CsTag(u"jov:North"), MeasureLength);
    origin.East = ReadRequiredChildMeasure(coords, CsTag(u"jov:East"), MeasureLength);
    double height = 0.0;
    if (TryReadChildMeasure(coords, CsTag(u"jov:Height"), MeasureLength, height)) {
        origin.Height = height;
    }
    origin.Name = element->GetChildText(CsTag(u"jov:Name"), CJovStringW());
    jov::XmlElement::Ptr reference;
    if (element->FindChild(CsTag(u"jov:RefPoint"), reference)) {
        // Once a RefPoint child exists, its idRef attribute is required. The request waits on the
        // origin passed in, so the caller has to guard that address.
        AddPendingReference(&origin, kOriginPointRequest, reference->GetRequiredAttribute(CsTag(u"idRef")), 0);
    }
}

void OstrelXmlElemReader::ReadCollectionEllipsoid(const jov::XmlElement::Ptr& element)
{
    if (!element) {
        ThrowError(kCoordSystemsSource, __LINE__, CJovStringW(u"Dom element not valid for Ellipsoid"));
    }
    auto ellipsoid = boost::make_shared<cs_utils::DexEllipsoidDefinition>();
    ReadEllipsoidDefinition(*ellipsoid, element);
    const CJovStringW id = ReadIdAttribute(element);
    m_listener->OnEllipsoid(ellipsoid);
    LinkKept(id, ellipsoid, kEllipsoidType);
}

// The same steps as for a datum inside a coordinate system, except that the datum goes straight to
// the listener and ReadIdAttribute is used for its id. When the watch scope ends, the local
// pointer is already released, so the datum is still alive only if someone else kept it.
void OstrelXmlElemReader::ReadCollectionDatum(const jov::XmlElement::Ptr& element)
{
    OstrelCsWatchScope watch(*this);
    if (!element) {
        ThrowError(kCoordSystemsSource, __LINE__, CJovStringW(u"Dom element not valid for Datum"));
    }
    auto datum = boost::make_shared<cs_utils::DexDatum>();
    WatchRequests(datum, datum.get());
    ReadDatum(*datum, element);
    m_listener->OnDatum(datum);
    const CJovStringW id = ReadIdAttribute(element);
    LinkKept(id, datum, kDatumType);
}

void OstrelXmlElemReader::ReadCollectionGrid(const jov::XmlElement::Ptr& element)
{
    OstrelCsWatchScope watch(*this);
    if (!element) {
        ThrowError(kCoordSystemsSource, __LINE__, CJovStringW(u"Dom element not valid for Grid"));
    }
    auto grid = boost::make_shared<cs_utils::DexGrid>();
    // As in ReadCoordSystemInfo, the projection is the target that waits, while the grid is the
    // owner whose lifetime counts.
    WatchRequests(grid, &grid->GetProjection());
    ReadGrid(*grid, element);
    m_listener->OnGrid(grid);
    const CJovStringW id = ReadIdAttribute(element);
    LinkKept(id, grid, kGridType);
}

// ---- localizations ----

void OstrelXmlElemReader::ReadLocalization(DexLocalization& localization, const jov::XmlElement::Ptr& element)
{
    // The localization has to be owned by a shared pointer already, as the caller's make_shared
    // ensures. For one on the stack this weak pointer would be empty, and the requests watched
    // below would seem to have no living owner.
    const boost::weak_ptr<const void> owner = localization.weak_from_this();
    localization.SetName(element->GetChildText(CsTag(u"jov:Name"), CJovStringW()));
    localization.SetGeoidName(element->GetChildText(CsTag(u"jov:Geoid"), CJovStringW()));
    jov::XmlElement::Ptr child;
    if (element->FindChild(CsTag(u"jov:Grid"), child)) {
        cs_utils::DexGrid grid;
        detail::OstrelPendingGuard guard(*this);
        // The local grid is a temporary, so its projection is guarded while it is read. If the
        // localization ends up without a grid, nothing is retargeted and the guard withdraws the
        // open requests.
        guard.Add(&grid.GetProjection());
        ReadGrid(grid, child);
        localization.SetGrid(grid);
        if (localization.HasGrid()) {
            auto* kept = &localization.GetGrid()->GetProjection();
            // Move first, then watch: the requests go from the temporary to the localization's
            // grid, and from then on they depend on the lifetime of the localization.
            RetargetRequests(&grid.GetProjection(), kept);
            WatchRequests(owner, kept);
        }
    }
    if (element->FindChild(CsTag(u"jov:Datum"), child)) {
        cs_utils::DexDatum datum;
        detail::OstrelPendingGuard guard(*this);
        guard.Add(&datum);
        ReadDatum(datum, child);
        localization.SetDatum(datum);
        if (localization.HasDatum()) {
            // Same handover as for the grid, but here the datum itself is the waiting target.
            auto* kept = localization.GetDatum().get();
            RetargetRequests(&datum, kept);
            WatchRequests(owner, kept);
        }
    }
    ReadLocalizationParameters(localization, element->GetRequiredChild(CsTag(u"jov:Parameters")));
    jov::XmlElementIterator points(element, CsTag(u"jov:LocalizationPoint"));
    while (points.Next(child)) {
        auto point = std::make_unique<DexLocalizationPoint>();
        ReadLocalizationPoint(*point, child);
        if (point->GetPositionData() != nullptr) {
            // Its base station may be linked later: withdrawn when the
            // localization is dropped.
            WatchRequests(owner, point->GetPositionData());
        }
        // Moving the unique pointer does not move the point or its position, so the address
        // watched above stays correct.
        localization.AddPoint(std::move(point));
    }
    if (element->FindChild(CsTag(u"jov:GeoidDefinition"), child)) {
        cs_utils::DexGeoid geoid;
        ReadGeoid(geoid, child);
        localization.SetGeoid(geoid);
    }
}

void OstrelXmlElemReader::ReadLocalizationParameters(DexLocalization& localization,
                                                     const jov::XmlElement::Ptr& element) const
{
    localization.SetParameter(
        DexLocalization::lpPlacementIndex,
        detail::OstrelReaderCodeOf(kPlacementIndexWords, element->GetRequiredChildText(CsTag(u"jov:PlacementIndex")),
                                   kCoordSystemsSource, u"Unknown placement index string (%s)", 0));
    // The fallback argument is 3, the code of process_2021, whereas the placement index above
    // passes 0, the code of not_provided.
    localization.SetParameter(DexLocalization::lpCalculationMode,
                              detail::OstrelReaderCodeOf(kCalculationModeWords,
                                                         element->GetRequiredChildText(CsTag(u"jov:CalculationMode")),
                                                         kCoordSystemsSource,
                                                         u"Unknown localization method string (%s)", 3));
    const bool keep = element->GetRequiredChildBool(CsTag(u"jov:KeepScale1"));
    double scale = 1.0;
    jov::XmlElement::Ptr other;
    // The scale is looked up only when KeepScale1 is true. True with an Other scale of 0.9996
    // stores (true, 0.9996), and true without Other stores (true, 1.0). False stores (false, 1.0)
    // even if Other is present. An Other element that is used must contain Scale.
    if (keep && element->FindChild(CsTag(u"jov:Other"), other)) {
        scale = other->GetRequiredChildDouble(CsTag(u"jov:Scale"));
    }
    localization.SetKeepScale1(keep, scale);
}

void OstrelXmlElemReader::ReadLocalizationPoint(DexLocalizationPoint& point, const jov::XmlElement::Ptr& element)
{
    // A base-station reference of the position waits on it: withdrawn when
    // the point fails.
    auto position = std::make_unique<DexGpsPosition>();
    // The guard stays armed past the move into the point, because the position keeps its address.
    // A failure in the residuals or flags below therefore still withdraws the position's requests.
    detail::OstrelPendingGuard guard(*this);
    guard.Add(position.get());
    ReadGpsPositionContent(*position, element->GetRequiredChild(CsTag(u"jov:PositionData")));
    point.SetPositionData(std::move(position));
    jov::XmlElement::Ptr child;
    if (element->FindChild(CsTag(u"jov:Residuals"), child)) {
        auto residuals = std::make_unique<DexPosition3D>();
        ReadPosition3D(*residuals, child);
        point.SetResiduals(std::move(residuals));
    }
    // A point with none of these children is used both horizontally and vertically and is not
    // limited to rotation.
    point.SetFlags(element->GetChildBool(CsTag(u"jov:RotationOnly"), false),
                   element->GetChildBool(CsTag(u"jov:UseHorizontal"), true),
                   element->GetChildBool(CsTag(u"jov:UseVertical"), true));
    // Last step, once nothing more can fail. From here on the caller has to watch the position, as
    // ReadLocalization does right after this call.
    guard.Release();
}

} // namespace jov::ie
