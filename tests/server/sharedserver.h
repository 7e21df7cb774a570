// A test suite that shares one real pixelsifter-times among its tests: the
// suite's own directory, the server started in it once, and get() to ask it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "httpclient.h"
#include "serverprocess.h"

namespace timestest {

class SharedServer : public ::testing::Test {
protected:
    // Makes a fresh directory named after `prefix`, lets `prepare` fill it and
    // name the server's arguments, then starts the server with them. Called from
    // a suite's SetUpTestSuite: suites run one after another, so one pair of
    // these pointers serves each suite in turn.
    static void StartServer(const std::string& prefix,
                            const std::function<std::vector<std::string>(const std::string&)>& prepare) {
        std::string pattern = "/tmp/pixelsifter-" + prefix + "-XXXXXX";
        directory = new std::string(mkdtemp(pattern.data()) ? pattern : "");
        server = new ServerProcess(prepare(*directory));
    }
    static void TearDownTestSuite() {
        delete server;
        server = nullptr;
        std::system(("rm -rf " + *directory).c_str());
        delete directory;
        directory = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(server->started()) << server->banner(); }

    static Response get(const std::string& path, const HeaderLines& headers = {}) {
        std::optional<Response> result = fetch(server->port(), path, headers);
        EXPECT_TRUE(result) << path << ": no answer";
        return result.value_or(Response{});
    }

    static inline std::string* directory = nullptr;
    static inline ServerProcess* server = nullptr;
};

}  // namespace timestest
