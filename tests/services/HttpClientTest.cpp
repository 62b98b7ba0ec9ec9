/*
 * Checks the HTTP client against a local server whose answers are set beforehand, including none,
 * too much, too slow and broken off. A request is sent with a callback, waitUntil() runs the event
 * loop until the callback has stored the response, and the test then reads that response along
 * with what the server recorded. A response carries its outcome in flags and an error text, so
 * refusal, timeout and an oversized body arrive by the same callback as success.
 */
#include "ServicesFixtures.h"

#include "Platform/Dispatch.h"
#include "Platform/HttpClient.h"
#include "Platform/Log.h"

#include "TestSupport.h"

#include <QThread>

#include <gtest/gtest.h>

#include <optional>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Any status is an answer; only the transport failing is a failure.
TEST(HttpClientTest, GetAndPostCompleteOnTheMainThreadWithTheServersAnswer)
{
    FeedServer server;
    server.setAnswers({{"first", 200}, {"missing", 404}, {"posted", 201}});
    HttpClient client;

    std::vector<HttpResponse> responses;
    std::vector<bool> onMain;
    auto record = [&](const HttpResponse &response) {
        responses.push_back(response);
        onMain.push_back(Dispatch::isMainThread());
    };
    // Requests go out one after another, since the server hands out its answers in order of
    // arrival and the checks below go by index.
    client.get(server.url("/a?x=1"), record);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return responses.size() == 1; }));
    client.get(server.url("/b"), record);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return responses.size() == 2; }));
    // Sent from another thread: the completion still runs on the main thread.
    std::thread sender([&] {
        client.post(server.url("/c"), "email=a%40b.example", "application/x-www-form-urlencoded", record);
    });
    // Joining before events run works because post() returns without waiting for the answer; were
    // it to wait for the main thread, this would hang.
    sender.join();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return responses.size() == 3; }));

    EXPECT_TRUE(responses[0].received);
    EXPECT_EQ(responses[0].statusCode, 200);
    EXPECT_EQ(responses[0].body, "first");
    EXPECT_TRUE(responses[1].received) << responses[1].error.toStdString();
    EXPECT_EQ(responses[1].statusCode, 404);
    EXPECT_EQ(responses[1].body, "missing");
    EXPECT_EQ(responses[2].statusCode, 201);
    EXPECT_EQ(onMain, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(client.pendingCount(), 0);

    ASSERT_EQ(server.requests().size(), 3);
    EXPECT_EQ(server.requests()[0].method, "GET");
    EXPECT_EQ(server.requests()[0].target, "/a?x=1");
    EXPECT_EQ(server.requests()[2].method, "POST");
    EXPECT_EQ(server.requests()[2].body, "email=a%40b.example");
    EXPECT_TRUE(server.requests()[2].headers.contains("application/x-www-form-urlencoded"));
}

TEST(HttpClientTest, RefusedConnectionsAndSilentServersFailWithAnError)
{
    // Listening once yields a free port number, and the block's end closes it again, so that a
    // connection to it is refused.
    quint16 closedPort = 0;
    {
        FeedServer gone;
        closedPort = gone.port();
    }
    FeedServer silent;
    silent.setAnswers({{"", 200, true}});
    HttpClient client;

    std::optional<HttpResponse> refused;
    client.get(QUrl(QStringLiteral("http://127.0.0.1:%1/feed").arg(closedPort)),
               [&](const HttpResponse &r) { refused = r; });
    std::optional<HttpResponse> timedOut;
    // Sets the deadline and leaves the cap at its default. Both requests are under way together,
    // so each needs its own result.
    client.get(silent.url(), [&](const HttpResponse &r) { timedOut = r; }, {300ms});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return refused && timedOut; }, 10000));

    EXPECT_FALSE(refused->received);
    EXPECT_FALSE(refused->error.isEmpty());
    EXPECT_FALSE(timedOut->received);
    EXPECT_EQ(timedOut->error, "The request timed out.");
    // The server did get the request, so the failure came from the deadline and not from
    // connecting.
    EXPECT_EQ(silent.requests().size(), 1);
    EXPECT_EQ(client.pendingCount(), 0);
}

// Both flags false covers two outcomes, a full success and an answer cut off. The test tells them
// apart by answer.sendOnly, which is 0 or more for the latter.
struct HostileCase {
    const char *name;
    FeedServer::Answer answer;
    HttpClient::Limits limits;
    bool timedOut;
    bool tooLarge;
};

// Whatever the server does, a request ends by its deadline or its cap: a body is never kept
// beyond the cap, and a trickle of bytes does not keep a request alive. An answer that breaks
// off before its declared end is no answer: its start ("OK") must not pass for the whole.
TEST(HttpClientTest, AnswersPastTheCapOrTheDeadlineOrCutOffFailTheRequest)
{
    const QByteArray big(3 * 1024 * 1024, 'x');
    const QByteArray small(1000, 'y');
    // An answer lists its body, status, silence, milliseconds between bytes, whether the length is
    // declared, and how many bytes to send. The cut-off case declares 11 bytes and sends 2. The
    // body of 1000 bytes under a cap of 1000 shows that the cap itself is still allowed.
    const QList<HostileCase> cases = {
        {"declared length over the cap", {big}, {10s, 1024 * 1024}, false, true},
        {"undeclared length over the cap", {big, 200, false, 0, false}, {10s, 1024 * 1024}, false, true},
        {"a body exactly at the cap", {small}, {10s, 1000}, false, false},
        {"one byte every 50 ms", {small, 200, false, 50}, {400ms, 1024 * 1024}, true, false},
        {"no answer at all", {"", 200, true}, {400ms, 1024 * 1024}, true, false},
        {"cut off before its declared length",
         {"OK and more", 200, false, 0, true, 2},
         {10s, 1024 * 1024},
         false,
         false},
    };
    for (const HostileCase &c : cases) {
        SCOPED_TRACE(c.name);
        FeedServer server;
        server.setAnswers({c.answer});
        HttpClient client;
        Log::startCapture();
        std::optional<HttpResponse> response;
        client.get(
            server.url(), [&](const HttpResponse &r) { response = r; }, c.limits);
        // Well within the trickle's 50 s and far beyond the deadlines.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return response.has_value(); }, 8000));
        const QStringList logged = Log::capturedLines().filter("larger than");
        Log::stopCapture();

        EXPECT_EQ(response->timedOut, c.timedOut);
        EXPECT_EQ(response->tooLarge, c.tooLarge);
        EXPECT_EQ(client.pendingCount(), 0);
        if (c.timedOut || c.tooLarge || c.answer.sendOnly >= 0) {
            EXPECT_FALSE(response->received);
            EXPECT_TRUE(response->body.isEmpty());
            EXPECT_FALSE(response->error.isEmpty());
        } else {
            EXPECT_TRUE(response->received) << response->error.toStdString();
            EXPECT_EQ(response->body, c.answer.body);
        }
        if (c.tooLarge) {
            ASSERT_EQ(logged.size(), 1);
            // The number is 1024 * 1024, the cap shared by the two oversized cases; a case with
            // another cap would need another text here.
            EXPECT_EQ(logged.first(), "Vantory: the answer from " + server.url().toString() +
                                          " is larger than 1048576 bytes; the request was given up");
            EXPECT_EQ(response->error, "The answer is larger than 1048576 bytes.");
        } else {
            EXPECT_TRUE(logged.isEmpty());
        }
    }
}

// The owner of a request may go with its client: nothing is called afterwards.
TEST(HttpClientTest, ADestroyedClientCompletesNothing)
{
    FeedServer silent;
    silent.setAnswers({{"", 200, true}});
    bool called = false;
    {
        HttpClient client;
        client.get(silent.url(), [&](const HttpResponse &) { called = true; }, {200ms});
        // The client may go once the server has the request, so that it is destroyed with the
        // request under way and not before sending.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !silent.requests().isEmpty(); }));
    }
    // The condition never holds, so this just runs events for 400 ms, twice the deadline, in which
    // a timer left behind would have fired.
    TestSupport::waitUntil([] { return false; }, 400);
    EXPECT_FALSE(called);
}

} // namespace
