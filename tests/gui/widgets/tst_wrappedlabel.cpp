#include "gui/widgets/wrappedlabel.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// What a label of the same content answers without remembering anything.
int heightOfPlainLabel(const WrappedLabel &like, int width)
{
    QLabel label(like.text());
    label.setWordWrap(like.wordWrap());
    label.setTextFormat(like.textFormat());
    label.setFont(like.font());
    label.setContentsMargins(like.contentsMargins());
    label.setMargin(like.margin());
    label.setIndent(like.indent());
    return label.heightForWidth(width);
}

const QString sentence = u"If you do not time-out, your attendance will be counted as absent. Please make "
                         u"sure to time-out before leaving."_s;
} // namespace

// A wrapped label's heights, remembered while its layout settles.
class WrappedLabelTest : public QObject
{
    Q_OBJECT

private slots:
    void answersAsALabelAtEveryWidth_data()
    {
        QTest::addColumn<Qt::TextFormat>("format");
        QTest::newRow("plain") << Qt::PlainText;
        QTest::newRow("rich") << Qt::RichText;
    }
    void answersAsALabelAtEveryWidth()
    {
        QFETCH(Qt::TextFormat, format);
        WrappedLabel label;
        label.setTextFormat(format);
        label.setText(format == Qt::RichText ? u"<b>Absent</b> "_s + sentence : sentence);
        // Asked in the order a layout asks: more widths than it remembers, and back again.
        for (int width : {-1, 80, 120, 160, 240, 320, 480, 640, 80, 320, 2000, 120, -1})
            QCOMPARE(label.heightForWidth(width), heightOfPlainLabel(label, width));
        QVERIFY(label.heightForWidth(120) > label.heightForWidth(640));
    }

    // Whatever changes the text's room or size is measured anew, not answered from before.
    void measuresAgainWhenItsShapeChanges()
    {
        WrappedLabel label(sentence);
        const int width = 200;
        const int before = label.heightForWidth(width);

        label.setText(sentence + u' ' + sentence);
        QVERIFY(label.heightForWidth(width) > before);
        QCOMPARE(label.heightForWidth(width), heightOfPlainLabel(label, width));

        QFont larger = label.font();
        larger.setPixelSize(28);
        label.setFont(larger);
        QCOMPARE(label.heightForWidth(width), heightOfPlainLabel(label, width));

        label.setContentsMargins(0, 30, 0, 30);
        QCOMPARE(label.heightForWidth(width), heightOfPlainLabel(label, width));

        label.setIndent(60);
        QCOMPARE(label.heightForWidth(width), heightOfPlainLabel(label, width));

        label.setWordWrap(false);
        QCOMPARE(label.heightForWidth(width), heightOfPlainLabel(label, width));
    }

    // A style sheet's font reaches the label once it is polished.
    void followsAStyleSheetFont()
    {
        QWidget holder;
        auto *label = new WrappedLabel(sentence, &holder);
        label->setObjectName(u"note"_s);
        const int before = label->heightForWidth(200);
        holder.setStyleSheet(u"#note { font-size: 30px; }"_s);
        label->ensurePolished();
        QVERIFY(label->heightForWidth(200) > before);
        QCOMPARE(label->heightForWidth(200), heightOfPlainLabel(*label, 200));
    }
};

QTEST_MAIN(WrappedLabelTest)
#include "tst_wrappedlabel.moc"
