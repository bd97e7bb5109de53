/*
 * Turns a finished chain of clicks into the geometry of a location. The location is settled first,
 * either chosen in a dialog that offers those without coordinates or created, and the points are
 * then stored as its polygon or centerline. A null result means that no location was given
 * geometry.
 */
#include "gui/map/LocationInputHandler.h"

#include "gui/framework/Accessors.h"
#include "gui/framework/Transaction.h"
#include "gui/graphics/GraphicalView.h"
#include "gui/widgets/CoordinateSpanDialog.h"
#include "gui/widgets/ObjectSelectionDialog.h"
#include "domain/Location.h"
#include "domain/Project.h"
#include "serialization/ObjectFactory.h"

#include <QCoreApplication>

namespace hl::gui {

LocationInputHandler::LocationInputHandler(GraphicalView& view)
    : MultiPointInputHandler(view, QStringLiteral("InsertLocation"))
{
}

domain::Object* LocationInputHandler::MakeObject(const std::vector<geometry::Point>& points)
{
    if (points.size() < 2) {
        return nullptr;
    }
    domain::Project* project = GetProject();
    ObjectSet candidates;
    for (domain::Location* location : project->GetLocations(true)) {
        if (!location->HasCoordinates()) {
            candidates.insert(location);
        }
    }
    domain::Location* location = nullptr;
    // With candidates the user decides, and a cancelled dialog leaves location null; without them
    // a new location is created at once.
    if (!candidates.empty()) {
        ObjectSelectionDialog dialog(domain::Location::ClassId(), candidates, ObjectSelectionDialog::AllowNew, &GetView());
        if (dialog.exec() == QDialog::Accepted) {
            for (domain::Object* object : dialog.GetSelectedObjects()) {
                location = dynamic_cast<domain::Location*>(object);
                if (location) {
                    break;
                }
            }
        }
    } else {
        const auto transaction = StartTransaction(TransactionFlag::WaitCursor);
        location = serialization::Create<domain::Location>(*project);
        transaction->Commit(QCoreApplication::translate("hl::gui::LocationInputHandler", "New location"));
    }
    if (!location) {
        return nullptr;
    }
    // A chain that ends where it began is closed, and the repeated point is dropped: A, B, C, A is
    // stored as A, B, C.
    if (points.size() > 1 && points.back() == points.front()) {
        const domain::Location::Polygon polygon(points.begin(), std::prev(points.end()));
        location->SetProperty("polygon", polygon);
    } else {
        domain::Location::Centerline centerline;
        double station = 0.0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (i > 0) {
                station += geometry::Distance(points[i - 1], points[i]);
            }
            // The key is the distance along the chain: (0,0), (3,4), (3,10) get stations 0, 5 and
            // 11. A point clicked twice in a row has the same station and so keeps one entry.
            centerline[station] = points[i];
        }
        location->SetProperty("centerline", centerline);
        CoordinateSpanDialog dialog(*location, &GetView());
        dialog.exec();
    }
    return location;
}

} // namespace hl::gui
