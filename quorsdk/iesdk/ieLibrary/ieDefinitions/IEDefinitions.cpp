#include "ieDefinitions/IEDefinitions.h"

namespace jov::ie {

const jov_text::CJovStringW BooleanTrueText(u"true");
const jov_text::CJovStringW BooleanFalseText(u"false");

const jov_text::CJovStringW ProjectionParameterElementNames[ProjectionParameterCount] = {
    jov_text::CJovStringW(u"jov:P0"),  jov_text::CJovStringW(u"jov:P1"),  jov_text::CJovStringW(u"jov:P2"),
    jov_text::CJovStringW(u"jov:P3"),  jov_text::CJovStringW(u"jov:P4"),  jov_text::CJovStringW(u"jov:P5"),
    jov_text::CJovStringW(u"jov:P6"),  jov_text::CJovStringW(u"jov:P7"),  jov_text::CJovStringW(u"jov:P8"),
    jov_text::CJovStringW(u"jov:P9"),  jov_text::CJovStringW(u"jov:P10"), jov_text::CJovStringW(u"jov:P11"),
    jov_text::CJovStringW(u"jov:P12"), jov_text::CJovStringW(u"jov:P13"), jov_text::CJovStringW(u"jov:P14"),
    jov_text::CJovStringW(u"jov:P15"),
};

} // namespace jov::ie
