// A fresh, empty current directory for each test that touches files: the game
// opens its files by bare name.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

// Root may write anywhere, so a test that relies on a permission refusal first
// checks that the refusal happens here.
inline bool writingrefused(const std::string& path) {
    FILE* file = fopen(path.c_str(), "ab");
    if (!file) return true;
    fclose(file);
    return false;
}

class WorkingDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "records-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        directory = pattern;
        std::filesystem::current_path(directory);
    }

    void TearDown() override {
        std::filesystem::current_path(previous);
        std::filesystem::permissions(directory, std::filesystem::perms::owner_all);
        std::filesystem::remove_all(directory);
    }

    static void writefile(const std::string& name, const std::string& bytes) {
        FILE* file = fopen(name.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
        fclose(file);
    }

    static std::string readfile(const std::string& name) {
        std::string bytes;
        FILE* file = fopen(name.c_str(), "rb");
        if (!file) return "<missing>";
        for (int c; (c = fgetc(file)) != EOF;) bytes += static_cast<char>(c);
        fclose(file);
        return bytes;
    }

    // The names of everything in the directory, sorted, so a test can see that no
    // temporary file was left behind.
    static std::string listing() {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(".")) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        std::string joined;
        for (const auto& name : names) joined += name + " ";
        return joined;
    }

    std::filesystem::path previous;
    std::filesystem::path directory;
};
