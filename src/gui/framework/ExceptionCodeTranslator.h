#pragma once

#include <QString>

namespace hl::date {
class Exception;
}
namespace hl::domain {
class Exception;
}
namespace hl::importexport {
class Exception;
}
namespace hl::serialization {
class Exception;
}

namespace hl::gui {

// The user text of a lower layer's coded exception, translated in the
// context "hl::gui::ExceptionCodeTranslator". A code without a text fails
// "false".
class ExceptionCodeTranslator {
public:
    static QString GetString(const date::Exception& exception);
    static QString GetString(const domain::Exception& exception);
    static QString GetString(const importexport::Exception& exception);
    static QString GetString(const serialization::Exception& exception);
};

} // namespace hl::gui
