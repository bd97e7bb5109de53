#include "ZipBase.h"

void CZipBase::SetError(const char* message, std::int32_t code)
{
    m_errorText = m_archivePath + u" archive error: ";
    for (const char* c = message; *c; ++c)
        m_errorText += char16_t(static_cast<unsigned char>(*c));
    m_errorCode = code;
}

void CZipBase::ClearError()
{
    m_errorText.clear();
    m_errorCode = 0;
}
