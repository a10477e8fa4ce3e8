// Feeds arbitrary bytes to the document reader. Whatever the bytes, a read
// must end (with or without an error) without a crash, a hang, a sanitizer
// report or an assertion; a file that reads must write, and what is written
// must read again into as many objects.
#include "config/Resources.h"
#include "io/XMLReader.h"
#include "io/XMLWriter.h"
#include "model/kavoline/KavolineDocument.h"
#include "model/kavoline/ModelTypes.h"
#include "util/ErrorSink.h"

#include <QBuffer>
#include <QGuiApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace Kavoline;

namespace {

bool readInto(Document& document, const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    XMLReader reader;
    return reader.read(&buffer, &document);
}

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "fuzz_xmlreader: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Configured defaults of new objects may hold icons, which need a GUI application.
    static QGuiApplication application(*argc, *argv);
    initResources();
    registerModelTypes();
    // Refusals are expected; their messages would only flood the output.
    ErrorSink::setHandler([](const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    KavolineDocument document;
    document.initialize();
    if (!readInto(document, bytes)) {
        if (!document.isEmpty() || document.isCommandOpen() || document.getUndoStack().count() != 0)
            fail("a refused file changed the document");
        return 0;
    }

    QBuffer written;
    written.open(QIODevice::WriteOnly);
    XMLWriter writer;
    if (!writer.write(&written, &document))
        fail("a document that was read could not be written");
    KavolineDocument copy;
    copy.initialize();
    if (!readInto(copy, written.data()))
        fail("a written document could not be read");
    if (copy.getObjects().size() != document.getObjects().size())
        fail("a written document read back into another number of objects");
    return 0;
}
