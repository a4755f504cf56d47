/*
 * Tests the screen's pure parts by calling their static functions directly with table rows, with
 * no server or services. The rows cover the lateness and start-time texts, the local reason rules
 * and trimming, the character count, reading the AI's verdict text, and building the AI request
 * body. Each row pairs an input with the exact expected text or outcome.
 */
#include "late/aiverdict.h"
#include "late/aiverdictapi.h"
#include "late/latereasonscreenstate.h"
#include "late/reasonrules.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Registers the outcome enum so that it can be a QTest data column and be fetched.
Q_DECLARE_METATYPE(AiVerdict::Outcome)

namespace {
// The rule messages. Each row of basicValidation expects one of these, or nothing for a pass.
const QString tooShort = u"Please write a proper reason (at least 10 characters)."_s;
const QString oneWord = u"Please write a complete sentence, not just a single word."_s;
const QString randomCharacters = u"Please write a meaningful reason, not random characters."_s;
const QString repeated = u"Please write a meaningful reason."_s;
// Used when the AI rejects a reason without a usable explanation.
const QString fallbackRejection = u"Please write a proper, meaningful reason for being late."_s;
} // namespace

// The late reason screen's pure parts: the lateness texts, the four rules, the reason's length,
// and reading the AI verdict.
class TestReasonRules : public QObject
{
    Q_OBJECT

private slots:
    // Under 60 the text is "N minutes late", even for 1. From 60 it switches to hours, adding
    // minutes only when they are not zero: 130 gives 2h 10min.
    void formatLateTime_data()
    {
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<QString>("text");
        QTest::newRow("1") << qint64(1) << u"1 minutes late"_s;
        QTest::newRow("8") << qint64(8) << u"8 minutes late"_s;
        QTest::newRow("59") << qint64(59) << u"59 minutes late"_s;
        QTest::newRow("60") << qint64(60) << u"1h late"_s;
        QTest::newRow("61") << qint64(61) << u"1h 1min late"_s;
        QTest::newRow("75") << qint64(75) << u"1h 15min late"_s;
        QTest::newRow("120") << qint64(120) << u"2h late"_s;
        QTest::newRow("130") << qint64(130) << u"2h 10min late"_s;
    }
    void formatLateTime()
    {
        QFETCH(qint64, minutes);
        QFETCH(QString, text);
        QCOMPARE(LateReasonScreenState::formatLateTime(minutes), text);
    }

    // Converts 24-hour HH:MM or HH:MM:SS to 12-hour time with AM or PM: 13:05:00 gives 01:05 PM
    // and 00:15 gives 12:15 AM. Text not read as hours and minutes comes back unchanged.
    void formatScheduledTime_data()
    {
        QTest::addColumn<QString>("scheduled");
        QTest::addColumn<QString>("text");
        QTest::newRow("09:00") << u"09:00"_s << u"09:00 AM"_s;
        QTest::newRow("with seconds") << u"09:00:00"_s << u"09:00 AM"_s;
        QTest::newRow("afternoon") << u"13:05:00"_s << u"01:05 PM"_s;
        QTest::newRow("noon") << u"12:30"_s << u"12:30 PM"_s;
        QTest::newRow("midnight hour") << u"00:15"_s << u"12:15 AM"_s;
        QTest::newRow("no colon") << u"9"_s << u"9"_s;
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("not numbers") << u"nine:thirty"_s << u"nine:thirty"_s;
    }
    void formatScheduledTime()
    {
        QFETCH(QString, scheduled);
        QFETCH(QString, text);
        QCOMPARE(LateReasonScreenState::formatScheduledTime(scheduled), text);
    }

    // Rows that probe where each rule draws its line and the order in which the rules are checked.
    void basicValidation_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("message"); // empty: passes
        QTest::newRow("9 characters, three words") << u"ab cd efg"_s << tooShort;
        // The length rule counts UTF-16 units, so two 2-unit emoji plus "ab cd" reach 10 and pass.
        QTest::newRow("10 UTF-16 units, 7 characters") << u"😀😀 ab cd"_s << QString();
        QTest::newRow("two words") << u"Trafficjam today"_s << oneWord;
        QTest::newRow("two words, many spaces") << u"Traffic \t   jam"_s << oneWord;
        QTest::newRow("two words over lines") << u"Traffic\n\njam"_s << oneWord;
        // Word splitting treats the no-break space and the byte order mark as separators, but not
        // the next-line character.
        QTest::newRow("no-break space splits") << u"Traffic\u00a0jam"_s << oneWord;
        QTest::newRow("next line does not split") << u"Traffic\u0085jam now"_s << oneWord;
        QTest::newRow("byte order mark splits") << u"Traffic\ufeffjam now"_s << QString();
        QTest::newRow("three words over lines") << u"Car\nbroke\ndown"_s << QString();
        // A 7-letter run without a, e, i, o or u is refused, while the 6-letter "rhythm" passes,
        // and y does not count as a vowel.
        QTest::newRow("rhythms") << u"My rhythms are off"_s << randomCharacters;
        QTest::newRow("6 letters without vowels") << u"the rhythm was off"_s << QString();
        QTest::newRow("y is no vowel") << u"I saw xyzzyyy here"_s << randomCharacters;
        // For this rule a line break does not end a run, so "crypt" and "lynx" join into one
        // vowelless run.
        QTest::newRow("a line break does not split rule 3") << u"crypt\nlynx went home"_s << randomCharacters;
        // Spaces do not stop the repeat rule, but a line break does: "aaaa\naaaa aaaa" passes.
        QTest::newRow("one letter repeated") << u"zzzz zzzz zzzz"_s << repeated;
        QTest::newRow("two letters") << u"zzzz yyyy zzzz"_s << QString();
        QTest::newRow("line break is not repeated") << u"aaaa\naaaa aaaa"_s << QString();
        // Repeated emoji pass because the check sees two different UTF-16 units, not one repeated
        // character.
        QTest::newRow("surrogate pairs are two units") << u"😀😀 😀😀 😀😀"_s << QString();
        // "zz zz zz" breaks both the length rule and the repeat rule, and only the length message
        // is returned.
        QTest::newRow("rule 1 first") << u"zz zz zz"_s << tooShort;
        QTest::newRow("good") << u"Car broke down on the highway"_s << QString();
    }
    void basicValidation()
    {
        QFETCH(QString, reason);
        QFETCH(QString, message);
        // A pass is an empty optional, compared here as an empty text.
        QCOMPARE(ReasonRules::basicValidation(reason).value_or(QString()), message);
    }

    // Trimming also removes the byte order mark, the ideographic space and the line separator. A
    // reason made only of these becomes empty.
    void trimmedTakesEveryWhiteSpace()
    {
        QCOMPARE(ReasonRules::trimmed(u"\ufeff \t Flat tyre\u3000\n"_s), u"Flat tyre"_s);
        QCOMPARE(ReasonRules::trimmed(u" \u2028 "_s), QString());
    }

    // Counts user-visible characters rather than UTF-16 units.
    void reasonLengthCountsCharacters()
    {
        // An accent written as its own code point and a flag are one character each.
        QCOMPARE(LateReasonScreenState::characterCount(u"cafe\u0301 🇫🇷"_s), 6);
    }

    // Shows how the verdict is found inside the AI's text and how it is read.
    void verdictText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<AiVerdict::Outcome>("outcome");
        QTest::addColumn<QString>("message");
        using O = AiVerdict::Outcome;
        QTest::newRow("accepted") << u"{\"valid\": true}"_s << O::Accepted << QString();
        QTest::newRow("rejected") << u"{\"valid\": false, \"reason\": \"Too vague\"}"_s << O::Rejected
                                  << u"Too vague"_s;
        QTest::newRow("inside prose")
            << u"Here you go: {\"valid\": false, \"reason\": \"Too vague\"} Thanks!"_s << O::Rejected
            << u"Too vague"_s;
        QTest::newRow("over lines")
            << u"```json\n{\n  \"valid\": false,\n  \"reason\": \"Too vague\"\n}\n```"_s << O::Rejected
            << u"Too vague"_s;
        // A rejection with a missing, null, empty or blank reason gets the fallback message.
        QTest::newRow("without reason") << u"{\"valid\": false}"_s << O::Rejected << fallbackRejection;
        QTest::newRow("null reason") << u"{\"valid\": false, \"reason\": null}"_s << O::Rejected
                                     << fallbackRejection;
        QTest::newRow("empty reason")
            << u"{\"valid\": false, \"reason\": \"\"}"_s << O::Rejected << fallbackRejection;
        QTest::newRow("blank reason")
            << u"{\"valid\": false, \"reason\": \"  \"}"_s << O::Rejected << fallbackRejection;
        // A reason or valid field of the wrong JSON type makes the whole verdict unreadable
        // instead of falling back.
        QTest::newRow("reason not a text")
            << u"{\"valid\": false, \"reason\": 5}"_s << O::Unreadable << QString();
        QTest::newRow("valid as text") << u"{\"valid\": \"false\"}"_s << O::Unreadable << QString();
        QTest::newRow("no valid") << u"{\"reason\": \"Too vague\"}"_s << O::Unreadable << QString();
        QTest::newRow("no object") << u"I cannot judge that."_s << O::Unreadable << QString();
        // Greedy: from the first "{" to the last "}", which is no JSON here.
        QTest::newRow("two objects") << u"{\"valid\": true} or {\"valid\": false}"_s << O::Unreadable
                                     << QString();
        // Unquoted keys are not JSON, so the text between the braces fails to parse.
        QTest::newRow("not JSON") << u"{valid: false}"_s << O::Unreadable << QString();
    }
    void verdictText()
    {
        QFETCH(QString, text);
        QFETCH(AiVerdict::Outcome, outcome);
        QFETCH(QString, message);
        const AiVerdict verdict = AiVerdict::fromText(text);
        QCOMPARE(verdict.outcome, outcome);
        QCOMPARE(verdict.message, message);
    }

    // The reason sits quoted inside the JSON-escaped prompt. A quote becomes \\\" and a backslash
    // becomes four backslashes, while é passes through as UTF-8 bytes.
    void requestBodyEscapesTheReason()
    {
        const QByteArray body = AiVerdictApi::requestBody(u"Tyre \"flat\" on A1\\road\nnear café"_s);
        const QByteArray start = "{\"model\":\"claude-haiku-4-5-20251001\",\"max_tokens\":100,\"messages\":[{"
                                 "\"role\":\"user\",\"content\":\"You are strictly";
        const QByteArray end = "Reason to validate: \\\"Tyre \\\"flat\\\" on A1\\\\road\\nnear café\\\"\"}]}";
        QVERIFY(body.startsWith(start));
        QVERIFY(body.endsWith(end));
    }
};

// Runs the case on a core application with no GUI.
QTEST_GUILESS_MAIN(TestReasonRules)
#include "tst_reasonrules.moc"
