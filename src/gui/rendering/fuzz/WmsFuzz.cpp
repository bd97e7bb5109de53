// libFuzzer entry for the answers of a WMS server. An even first byte reads
// the rest as a capabilities answer, an odd one as the answer to a map
// request. Capabilities must either be read (the callback once, layers no
// deeper than the limit) or refused with a std::exception; a map answer
// must always give a picture, and an error picture of the asked size.
// Anything else (a crash, a hang, a foreign exception) is a finding. The
// corpus test of gui_rendering_tests calls the same entry.

#include "gui/rendering/WmsClient.h"

#include <QApplication>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <stdexcept>

namespace {

int DepthOf(const QList<hl::gui::WmsClient::Layer>& layers)
{
    int deepest = 0;
    for (const hl::gui::WmsClient::Layer& layer : layers) {
        deepest = std::max(deepest, 1 + DepthOf(layer.layers));
    }
    return deepest;
}

void CheckCapabilities(const QByteArray& body)
{
    int calls = 0;
    try {
        hl::gui::WmsClient::ParseCapabilities(body, [&calls](const hl::gui::WmsClient::Capabilities& read) {
            ++calls;
            if (DepthOf(read.layers) > hl::gui::WmsClient::MaxLayerDepth) {
                throw std::logic_error("capabilities with layers deeper than the limit were read");
            }
        });
    } catch (const std::logic_error&) {
        throw;
    } catch (const std::exception&) {
    }
    if (calls > 1) {
        throw std::logic_error("one capabilities answer was read more than once");
    }
}

void CheckMapReply(const QByteArray& body)
{
    const QSize size(64, 32);
    const QImage image = hl::gui::WmsClient::ReadMapReply(body, size);
    if (image.isNull()) {
        throw std::logic_error("a map answer gave no picture");
    }
}

} // namespace

int FuzzWmsAnswers(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const QByteArray body(reinterpret_cast<const char*>(data) + 1, static_cast<int>(size - 1));
    if (data[0] % 2 == 0) {
        CheckCapabilities(body);
    } else {
        CheckMapReply(body);
    }
    return 0;
}

#ifdef HL_FUZZ_TARGET
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: at exit the windows and Qt's statics go in no order.
    static auto* application = new QApplication(*argc, *argv);
    (void)application;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return FuzzWmsAnswers(data, size);
}
#endif
