/*
 * Gives tests a one-step way to parse an exchange document and look at what came out.
 * OstrelKeepingReader owns a logger, a listener and the XML reader, and connects them when it is
 * built. During a read the XML reader offers finished records to the listener's callbacks, which
 * store them or turn them down by kind. Tests fill the refused set first, then read, then inspect
 * the stored records and the messages. Nothing here empties the lists, so a second read on the
 * same object adds to them.
 */
#pragma once

// A listener of the exchange XML reader that takes the records of styles,
// layers, codes, roads and images (unless told to refuse a kind), and a
// reader of exchange documents given as their body text.

#include "OstrelReaderTestSupport.h"

#include "ieObjects/IEAlignment.h"
#include "ieObjects/IEAlignmentPartsDictionary.h"
#include "ieObjects/IEBackgroundImage.h"
#include "ieObjects/IECodesDataInterface.h"
#include "ieObjects/IECustomStyles.h"
#include "ieObjects/IEDataDictionary.h"
#include "ieObjects/IELayer.h"
#include "ieObjects/IERoadTemplate.h"
#include "ieObjects/IEStaEquation.h"
#include "ieObjects/IESurveyXSection.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace jov::ie::test {

class OstrelKeepingListener : public OstrelRecordingListener {
public:
    // Takes ownership by moving the record out of the caller's pointer. On a refusal the pointer
    // is left untouched, so the record still belongs to the reader, and false tells it that nobody
    // took the record.
    template <class T> bool Keep(const char* kind, std::unique_ptr<T>& record, std::vector<std::unique_ptr<T>>& into)
    {
        if (refused.count(kind) != 0) {
            return false;
        }
        into.push_back(std::move(record));
        return true;
    }
    // The counterpart of Keep for shared records: the pointer is copied, so the reader and the
    // listener both hold the object afterwards.
    template <class T> bool Share(const char* kind, const boost::shared_ptr<T>& record, std::vector<boost::shared_ptr<T>>& into)
    {
        if (refused.count(kind) != 0) {
            return false;
        }
        into.push_back(record);
        return true;
    }

    bool OnLayer(std::unique_ptr<DexLayer>& layer) override { return Keep("layer", layer, layers); }
    bool OnCodeDescription(std::unique_ptr<DexCodeDescription>& entry) override
    {
        return Keep("code", entry, codes);
    }
    bool OnStaEquationSet(std::unique_ptr<DexStaEquationSet>& set) override { return Keep("equations", set, equations); }
    // This and the next three callbacks store into the same parts list, in order of arrival, but
    // each has its own word for refusing. Use Part to get one back with its real type.
    bool OnHorizontalAlignment(std::unique_ptr<IDexAlignmentPart>& part) override { return Keep("horizontal", part, parts); }
    bool OnVerticalAlignment(std::unique_ptr<IDexAlignmentPart>& part) override { return Keep("vertical", part, parts); }
    bool OnCrossSectionSet(std::unique_ptr<IDexAlignmentPart>& part) override { return Keep("sections", part, parts); }
    bool OnRoadStringSet(std::unique_ptr<IDexAlignmentPart>& part) override { return Keep("strings", part, parts); }
    bool OnRoadTemplate(std::unique_ptr<DexRoadTemplate>& roadTemplate) override
    {
        return Keep("template", roadTemplate, templates);
    }
    bool OnAlignment(std::unique_ptr<DexAlignment>& alignment) override { return Keep("alignment", alignment, alignments); }
    bool OnSurveyXSectionSet(std::unique_ptr<DexSurveyXSectionSet>& set, const jov_text::CJovStringW& dataset) override
    {
        // Noted before the refusal check, so a refused set still leaves its dataset name behind.
        // Images add to the same list: after one survey and one image, the image's dataset is at
        // index 1 while the image is at index 0.
        datasets.push_back(Utf8(dataset));
        return Keep("survey", set, surveys);
    }
    bool OnImage(const boost::shared_ptr<DexBackgroundImage>& image, const jov_text::CJovStringW& dataset) override
    {
        datasets.push_back(Utf8(dataset));
        return Share("image", image, images);
    }
    bool OnPointSymbol(const boost::shared_ptr<DexCustomPointSymbol>& symbol) override
    {
        return Share("symbol", symbol, symbols);
    }
    bool OnLineStyle(const boost::shared_ptr<DexCustomLineStyle>& style) override
    {
        return Share("lineStyle", style, lineStyles);
    }
    bool OnTextureImage(const boost::shared_ptr<DexTextureImage>& image) override
    {
        return Share("textureImage", image, textureImages);
    }
    bool OnTexture(const boost::shared_ptr<DexTexture>& texture) override { return Share("texture", texture, textures); }
    // Has no result to give, so groups cannot be refused.
    void OnQuickCodesGroup(const boost::shared_ptr<DexQuickCodesGroup>& group) override { groups.push_back(group); }

    // Gives null both for an index past the end and for a part of another type. The part stays
    // owned by the listener.
    template <class T> T* Part(std::size_t index) const
    {
        return index < parts.size() ? dynamic_cast<T*>(parts[index].get()) : nullptr;
    }

    // Holds the kind words used in the callbacks, such as "layer" or "image". A misspelt word
    // refuses nothing and raises no error.
    std::set<std::string> refused;
    std::vector<std::string> datasets;
    std::vector<std::unique_ptr<DexLayer>> layers;
    std::vector<std::unique_ptr<DexCodeDescription>> codes;
    std::vector<std::unique_ptr<DexStaEquationSet>> equations;
    std::vector<std::unique_ptr<IDexAlignmentPart>> parts;
    std::vector<std::unique_ptr<DexRoadTemplate>> templates;
    std::vector<std::unique_ptr<DexAlignment>> alignments;
    std::vector<std::unique_ptr<DexSurveyXSectionSet>> surveys;
    std::vector<boost::shared_ptr<DexBackgroundImage>> images;
    std::vector<boost::shared_ptr<DexCustomPointSymbol>> symbols;
    std::vector<boost::shared_ptr<DexCustomLineStyle>> lineStyles;
    std::vector<boost::shared_ptr<DexTextureImage>> textureImages;
    std::vector<boost::shared_ptr<DexTexture>> textures;
    std::vector<boost::shared_ptr<DexQuickCodesGroup>> groups;
};

// Reads "<jov:OLXML>" + body + "</jov:OLXML>" from a text, in the given
// linear and angle units (metres and decimal degrees unless told).
class OstrelKeepingReader {
public:
    explicit OstrelKeepingReader(std::int32_t linearUnit = 0, std::int32_t angleUnit = 3, bool fromString = true)
        : reader(&listener, fromString, linearUnit, angleUnit, 0)
    {
        // Has to happen before the first read, as the callbacks are what turn elements into
        // records for the listener.
        reader.RegisterCallbacks(OstrelXmlElemReader::DocumentExchange);
    }

    // Needs a reader made with fromString true, since it passes the document itself where ReadFile
    // passes a path.
    std::int32_t Read(const std::string& body)
    {
        return reader.Read(Wide(("<jov:OLXML>" + body + "</jov:OLXML>").c_str()));
    }
    // A reader made with fromString false reads the document at the path.
    std::int32_t ReadFile(const jov_text::CJovStringW& path) { return reader.Read(path); }
    std::vector<std::string> Messages() const { return OstrelMessageTexts(logger); }

    // The order of these three members matters: the reader is given the listener's address, so the
    // listener is built before it and destroyed after it. The logger comes first and so covers the
    // whole life of both.
    OstrelTestLogger logger;
    OstrelKeepingListener listener;
    OstrelXmlElemReader reader;
};

} // namespace jov::ie::test
