#include "gui/widgets/CellPrefetch.h"

#include "gui/framework/ValueTypes.h"
#include "utils/Prefetch.h"

namespace hl::gui {

void PrefetchValueData(const QVariant* value) noexcept
{
    if (value && value->data_ptr().is_shared) {
        // The shared block: its pointer and count, then the value, whose
        // start is read most.
        constexpr std::size_t bytes = sizeof(QVariant::PrivateShared) + sizeof(void*);
        utils::PrefetchRangeForRead(value->data_ptr().data.shared, bytes);
    }
}

void PrefetchText(const QVariant* value) noexcept
{
    if (!value) {
        return;
    }
    const int type = value->userType();
    const QString* text = type == QMetaType::QString ? static_cast<const QString*>(value->constData())
        : type == qMetaTypeId<HierarchyItem>()       ? &static_cast<const HierarchyItem*>(value->constData())->text
                                                     : nullptr;
    if (text) {
        // The data's header and the first characters, its pointer read
        // without touching the data.
        constexpr std::size_t bytes = sizeof(QArrayData) + 16 * sizeof(QChar);
        utils::PrefetchRangeForRead(const_cast<QString*>(text)->data_ptr(), bytes);
    }
}

} // namespace hl::gui
