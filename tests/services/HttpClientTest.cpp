#include "ServicesFixtures.h"

#include "Platform/Dispatch.h"
#include "Platform/HttpClient.h"

#include "TestSupport.h"

#include <QThread>

#include <gtest/gtest.h>

#include <optional>
#include <thread>

namespace {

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
    client.get(server.url("/a?x=1"), record);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return responses.size() == 1; }));
    client.get(server.url("/b"), record);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return responses.size() == 2; }));
    // Sent from another thread: the completion still runs on the main thread.
    std::thread sender([&] {
        client.post(server.url("/c"), "email=a%40b.example", "application/x-www-form-urlencoded", record);
    });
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
    client.get(
        silent.url(), [&](const HttpResponse &r) { timedOut = r; }, 300);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return refused && timedOut; }, 10000));

    EXPECT_FALSE(refused->received);
    EXPECT_FALSE(refused->error.isEmpty());
    EXPECT_FALSE(timedOut->received);
    EXPECT_EQ(timedOut->error, "The request timed out.");
    EXPECT_EQ(silent.requests().size(), 1);
    EXPECT_EQ(client.pendingCount(), 0);
}

// The owner of a request may go with its client: nothing is called afterwards.
TEST(HttpClientTest, ADestroyedClientCompletesNothing)
{
    FeedServer silent;
    silent.setAnswers({{"", 200, true}});
    bool called = false;
    {
        HttpClient client;
        client.get(
            silent.url(), [&](const HttpResponse &) { called = true; }, 200);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !silent.requests().isEmpty(); }));
    }
    TestSupport::waitUntil([] { return false; }, 400);
    EXPECT_FALSE(called);
}

} // namespace
