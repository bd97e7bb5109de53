#include "jov_path.h"

#include "jovtext/jov_compare.h"

namespace jov::fs {

namespace {

bool isSeparator(char16_t c)
{
    return c == u'\\' || c == u'/';
}

bool endsWithNoCase(const CJovStringW& text, const CJovStringW& tail)
{
    const int offset = text.GetLength() - tail.GetLength();
    for (int i = 0; i < tail.GetLength(); ++i)
        if (jov_text::FoldCase(text[offset + i]) != jov_text::FoldCase(tail[i]))
            return false;
    return true;
}

} // namespace

std::vector<CJovStringW> getDoubleExtensions()
{
    return {CJovStringW(u".ojf.zip"), CJovStringW(u".shp.zip"), CJovStringW(u".icm.dgn")};
}

int findFileNameStart(const CJovStringW& path)
{
    for (int i = path.GetLength() - 1; i >= 0; --i)
        if (isSeparator(path[i]))
            return i + 1;
    return 0;
}

int findExtensionDot(const CJovStringW& path)
{
    const int length = path.GetLength();
    static const std::vector<CJovStringW> doubleExtensions = getDoubleExtensions();
    for (const CJovStringW& extension : doubleExtensions)
        if (extension.GetLength() < length && endsWithNoCase(path, extension))
            return length - extension.GetLength();
    const int dot = path.ReverseFind(u'.');
    if (dot < 0 || dot <= findFileNameStart(path))
        return length;
    return dot;
}

CJovStringW getFolder(const CJovStringW& path)
{
    return path.Left(findFileNameStart(path));
}

CJovStringW getFolderWithoutSeparator(const CJovStringW& path)
{
    const int start = findFileNameStart(path);
    return start == 0 ? CJovStringW() : path.Left(start - 1);
}

CJovStringW getFileName(const CJovStringW& path)
{
    return path.Mid(findFileNameStart(path));
}

CJovStringW getFileTitle(const CJovStringW& path)
{
    const int start = findFileNameStart(path);
    const int dot = findExtensionDot(path);
    return dot < start ? path.Mid(start) : path.Mid(start, dot - start);
}

CJovStringW removeExtension(const CJovStringW& path)
{
    return path.Left(findExtensionDot(path));
}

CJovStringW getExtension(const CJovStringW& path)
{
    const int dot = findExtensionDot(path);
    if (dot >= path.GetLength() - 1)
        return {};
    return path.Mid(dot + 1);
}

CJovStringW normalizePath(const CJovStringW& path)
{
    CJovStringW result(path);
    result.Replace(u'/', u'\\');
    const char16_t drive = result.GetLength() == 2 ? result[0] : u'\0';
    if (result.GetLength() == 2 && result[1] == u':' &&
        ((drive >= u'a' && drive <= u'z') || (drive >= u'A' && drive <= u'Z')))
        result += u'\\';
    return result;
}

CJovStringW includeTrailingBackslash(const CJovStringW& path)
{
    const CJovStringW normalized = normalizePath(path);
    if (normalized.IsEmpty() || normalized[normalized.GetLength() - 1] == u'\\')
        return path;
    return path + u'\\';
}

CJovStringW makeValidFileName(const CJovStringW& fileName)
{
    static const char16_t invalid[] = u"?*'\"\\/|<>`:";
    CJovStringW result(fileName);
    for (const char16_t* c = invalid; *c; ++c)
        result.Replace(*c, u'_');
    return result;
}

CJovStringW changeExtension(const CJovStringW& path, const CJovStringW& extension)
{
    const CJovStringW folder = getFolder(path);
    CJovStringW title = getFileTitle(path);
    if (extension.IsEmpty() || extension == CJovStringW(u"."))
        return folder + title.Trim();
    if (extension.GetLength() > 1 && extension[0] == u'.')
        return folder + title + extension;
    return folder + title + u"." + extension;
}

CJovStringW makeRelativePath(const CJovStringW& path, const CJovStringW& baseFolder)
{
    const CJovStringW base = includeTrailingBackslash(normalizePath(baseFolder));
    const CJovStringW full = includeTrailingBackslash(normalizePath(path));
    if (base.IsEmpty() || full.GetLength() < base.GetLength() ||
        full.View().substr(0, std::size_t(base.GetLength())) != base.View())
        return path;
    CJovStringW tail = full.Mid(base.GetLength() - 1);
    const bool pathEndsWithSeparator = !path.IsEmpty() && isSeparator(path[path.GetLength() - 1]);
    if (!pathEndsWithSeparator && tail.GetLength() > 1 && tail[tail.GetLength() - 1] == u'\\')
        tail = tail.Left(tail.GetLength() - 1);
    return tail;
}

jov_text::CJovStringA getShortPathA(const CJovStringW& path)
{
    return jov_text::ToNarrow(path, jov::text_traits::cpSystem);
}

} // namespace jov::fs
