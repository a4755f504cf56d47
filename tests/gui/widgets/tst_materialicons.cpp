/*
 * Qt Test suite for MaterialIcons::pixmap. Known icon names draw a glyph in the requested colour
 * with no diagnostics. An unknown name gives a fully zeroed image and one diagnostic line, even
 * when asked for twice at different sizes.
 */
#include "diagnosticscapture.h"
#include "gui/widgets/materialicons.h"

#include <QImage>
#include <QTest>

using namespace Qt::StringLiterals;

// Icons by name, drawn from the packaged font file.
class MaterialIconsTest : public QObject
{
    Q_OBJECT

private slots:
    void knownIconsAreDrawnInTheirColour_data()
    {
        QTest::addColumn<QString>("name");
        // Names that begin longer ones ("lock" / "lock_outline") are found by themselves.
        for (const char *name : {"lock", "lock_outline", "visibility", "visibility_off", "badge", "wifi_off",
                                 "access_time_filled", "event_busy"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void knownIconsAreDrawnInTheirColour()
    {
        QFETCH(QString, name);
        DiagnosticsCapture diagnostics;
        // Counts the 24x24 pixels in exactly the requested colour.
        const QImage image = MaterialIcons::pixmap(name, QColor(0x7B, 0x1F, 0xA2), 24).toImage();
        int inked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == QColor(0x7B, 0x1F, 0xA2))
                    ++inked;
        // Something of the glyph, and not a filled square.
        QVERIFY2(inked > 10 && inked < 24 * 24 - 10, qPrintable(QString::number(inked)));
        // A known icon writes no diagnostics.
        QVERIFY(diagnostics.lines().isEmpty());
    }

    void unknownNameIsBlankAndSaidOnce()
    {
        DiagnosticsCapture diagnostics;
        // Sizes 16 and then 17 still produce one message in total.
        for (int i = 0; i < 2; ++i) {
            const QImage image =
                MaterialIcons::pixmap(u"warning_amber_rounded"_s, Qt::black, 16 + i).toImage();
            // Every byte is zero, so the image is fully transparent.
            QVERIFY(std::all_of(image.constBits(), image.constBits() + image.sizeInBytes(),
                                [](uchar byte) { return byte == 0; }));
        }
        QCOMPARE(diagnostics.lines(), QStringList{u"Icon not found: warning_amber_rounded"_s});
    }
};

QTEST_MAIN(MaterialIconsTest)
#include "tst_materialicons.moc"
