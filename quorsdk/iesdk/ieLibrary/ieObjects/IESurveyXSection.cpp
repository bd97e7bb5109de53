#include "ieObjects/IESurveyXSection.h"

namespace jov::ie {

DexSurveyXSectionPoint::~DexSurveyXSectionPoint() = default;
DexSurveyXSectionSet::~DexSurveyXSectionSet() = default;

} // namespace jov::ie
