/*
 * Serves a self-contained HTML page at /tasks that tells a first visit from a returning one by a
 * cookie. knownVisitor accepts only a visitor cookie whose value is 32 lowercase hex digits, and
 * taskBoard picks the page text from that result. On a first visit it also sets a fresh random id
 * that lasts 365 days. A malformed value counts as a first visit and is replaced.
 */
#include "router.h"
#include "routes.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

const QByteArray visitorCookie = QByteArrayLiteral("vorlane_taskboard_visitor");
constexpr int visitorCookieDays = 365;

// The visitor id this browser was given before, or empty on a first visit.
QByteArray knownVisitor(const HttpRequest &request)
{
    // Exactly 32 lowercase hex digits, the form newVisitorId produces; anything else is ignored.
    static const QRegularExpression wellFormed(QStringLiteral("^[0-9a-f]{32}$"));
    // Pairs are split on ';' and trimmed, and the first well-formed visitor value wins; an absent
    // or empty header finds none.
    for (const QByteArray &pair : request.header("cookie").split(';')) {
        const QByteArray trimmed = pair.trimmed();
        const QByteArray prefix = visitorCookie + '=';
        if (!trimmed.startsWith(prefix))
            continue;
        const QByteArray value = trimmed.mid(prefix.size());
        if (wellFormed.match(QString::fromLatin1(value)).hasMatch())
            return value;
    }
    return {};
}

QByteArray newVisitorId()
{
    quint32 words[4];
    // Four 32-bit words give 16 bytes, which toHex turns into 32 lowercase hex characters.
    QRandomGenerator::system()->fillRange(words);
    return QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex();
}

// Everything is inline: the page must load without any other address.
QByteArray page(bool returning)
{
    // The same word goes into the html element's data-visit attribute, which records which variant
    // was served.
    const QByteArray visit = returning ? "returning" : "first";
    const QByteArray greeting = returning
                                    ? "Welcome back: this browser kept its task board cookie."
                                    : "First visit: this browser has just been given a task board cookie.";
    return R"(<!DOCTYPE html>
<html lang="en" data-visit=")" +
           visit + R"(">
<head>
<meta charset="utf-8">
<link rel="icon" href="data:,">
<title>Task board</title>
<style>
body { font-family: sans-serif; margin: 24px; color: #263238; background: #faf7fc; }
h1 { font-size: 22px; color: #6a1b9a; margin: 0 0 8px; }
#visit { padding: 10px 12px; border-radius: 8px; background: #f3e8ff; border: 1px solid #d1b3e8; }
table { border-collapse: collapse; margin-top: 16px; width: 100%; max-width: 640px; }
th, td { text-align: left; padding: 8px 10px; border-bottom: 1px solid #e0d4ea; }
.todo { color: #e65100; } .doing { color: #1565c0; } .done { color: #2e7d32; }
</style>
</head>
<body>
<h1>Task board</h1>
<p id="visit">)" +
           greeting + R"(</p>
<table>
<tr><th>Task</th><th>Owner</th><th>Status</th></tr>
<tr><td>Prepare the monthly report</td><td>Alice</td><td class="doing">In progress</td></tr>
<tr><td>Review leave requests</td><td>Bob</td><td class="todo">To do</td></tr>
<tr><td>Update the holiday calendar</td><td>Alice</td><td class="done">Done</td></tr>
</table>
</body>
</html>
)";
}

HttpReply taskBoard(const HttpRequest &request)
{
    const bool returning = !knownVisitor(request).isEmpty();
    HttpReply reply{200, QByteArrayLiteral("text/html; charset=utf-8"), page(returning), {}};
    // Every visit reaches the server, so a reload is never answered from a cache.
    reply.headers.append({QByteArrayLiteral("Cache-Control"), QByteArrayLiteral("no-store")});
    if (!returning) {
        // Max-Age is 365 * 24 * 3600 = 31536000 seconds. HttpOnly keeps the cookie out of page
        // scripts.
        const QByteArray cookie = visitorCookie + '=' + newVisitorId() +
                                  "; Max-Age=" + QByteArray::number(visitorCookieDays * 24 * 3600) +
                                  "; Path=/; HttpOnly; SameSite=Lax";
        reply.headers.append({QByteArrayLiteral("Set-Cookie"), cookie});
    }
    return reply;
}

} // namespace

void addTaskBoardRoute(Router &router)
{
    router.add("GET", QStringLiteral("/tasks"), taskBoard);
}
