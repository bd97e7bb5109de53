#include "gui/graphics/DrawingSettings.h"

#include "gui/framework/ClassIdTranslator.h"
#include "gui/framework/Transaction.h"
#include "gui/framework/View.h"

#include "domain/Object.h"
#include "presentation/ViewSettings.h"
#include "utils/Exception.h"

namespace hl::gui {

presentation::ViewSettings& GetDrawingSettings(View& view)
{
    auto* settings = dynamic_cast<presentation::ViewSettings*>(view.GetViewSettings());
    HL_ASSERT(settings);
    return *settings;
}

void CommitNewObject(Transaction& transaction, const QString& description, domain::Object& object, View& view)
{
    // The commit rebuilds the views: what the caller drew may be gone after it.
    transaction.Commit(description.arg(ClassIdTranslator::GetTable().GetName(object.GetClassId(), false)));
    view.Select({&object});
}

} // namespace hl::gui
