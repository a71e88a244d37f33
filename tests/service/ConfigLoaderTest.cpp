// SPDX-FileCopyrightText: 2026 The Tavolen developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "service/ConfigLoader.h"

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace tavolen::service;

namespace {

ConfigLoad fromText(const QString &text)
{
    ConfigLoad load;
    applyConfigText(text, QStringLiteral("service.toml"), load);
    return load;
}

TEST(ConfigLoader, ReadsTomlWithTablesStringsNumbersAndComments)
{
    const ConfigLoad load = fromText(QStringLiteral("# the service\n"
                                                    "port = 9000   # not the default\n"
                                                    "host = '0.0.0.0'\n"
                                                    "daily_allowance = 1_000\n"
                                                    "\n"
                                                    "[llm]\n"
                                                    "base_url = \"http://127.0.0.1:8080/v1\"\n"
                                                    "model = \"qwen \\\"2.5\\\" \\u00e9\"\n"
                                                    "vision = true\n"));
    EXPECT_TRUE(load.errors.isEmpty()) << load.errors.join('\n').toStdString();
    EXPECT_TRUE(load.warnings.isEmpty());
    EXPECT_EQ(load.config.port, 9000);
    EXPECT_EQ(load.config.host, "0.0.0.0");
    EXPECT_EQ(load.config.dailyAllowance, 1000);
    EXPECT_EQ(load.config.llm.base_url, "http://127.0.0.1:8080/v1");
    EXPECT_EQ(load.config.llm.model, QStringLiteral("qwen \"2.5\" é"));
    EXPECT_TRUE(load.config.llm.vision);
    EXPECT_EQ(fromText(QStringLiteral("llm.model = \"m\"")).config.llm.model, "m") << "dotted keys work too";

    // The model's time limit bounds its silences too, and by default ends before the app stops waiting.
    const auto slow = fromText(QStringLiteral("llm.timeout_seconds = 20")).config.llm.timeouts;
    EXPECT_EQ(slow.total, std::chrono::seconds(20));
    EXPECT_EQ(slow.idle, std::chrono::seconds(20));
    // A later source (the environment over the file) sets the limit afresh,
    // whatever an earlier one left behind.
    ConfigLoad overridden = fromText(QStringLiteral("llm.timeout_seconds = 20"));
    applyConfigText(QStringLiteral("llm.timeout_seconds = 60"), QStringLiteral("later"), overridden);
    EXPECT_EQ(overridden.config.llm.timeouts.idle,
              fromText(QStringLiteral("llm.timeout_seconds = 60")).config.llm.timeouts.idle);
    EXPECT_LT(fromText(QString()).config.llm.timeouts.total, std::chrono::seconds(90));
}

TEST(ConfigLoader, BadValuesAreErrorsWithTheirLineAndUnknownKeysOnlyWarnings)
{
    const ConfigLoad load = fromText(QStringLiteral("port = 70000\n"
                                                    "engine = \"gpt\"\n"
                                                    "[llm]\n"
                                                    "base_url = \"ftp://x\"\n"
                                                    "colour = \"blue\"\n"
                                                    "model = [\"a\", \"b\"]\n"));
    ASSERT_EQ(load.errors.size(), 4) << load.errors.join('\n').toStdString();
    EXPECT_TRUE(load.errors[0].startsWith(QStringLiteral("service.toml:1: port:")));
    EXPECT_TRUE(load.errors[1].startsWith(QStringLiteral("service.toml:2: engine:")));
    EXPECT_TRUE(load.errors[2].startsWith(QStringLiteral("service.toml:4: llm.base_url:")));
    EXPECT_TRUE(load.errors[3].startsWith(QStringLiteral("service.toml:6: llm.model:")));
    ASSERT_EQ(load.warnings.size(), 1);
    EXPECT_TRUE(load.warnings[0].contains(QStringLiteral("llm.colour")));
    EXPECT_EQ(load.config.port, 8765) << "a bad value leaves the default";
    EXPECT_EQ(
        fromText(QStringLiteral("llm.base_url = \"https://me:secret@api.example.com/v1\"")).errors.size(), 1)
        << "a key belongs in llm.api_key, where it goes to the endpoint and nowhere else";
}

TEST(ConfigLoader, AFileThatIsNotTomlIsOneErrorAtItsLineAndSetsNothing)
{
    const struct {
        const char *text;
        int line;
    } files[] = {
        {"port = 9000\nmodel = \"unterminated\n", 2},
        {"port = 9000\n\njust some words\n", 3},
        {"port = 9000\n[broken\n", 2},
        {"port = 9000\nengine = bare\n", 2},      // a bare word is not a value
        {"port = 9000\nport = 9001\n", 2},        // nor is a key set twice
        {"port = 9000\nhost = \"\\ud800\"\n", 2}, // nor half a surrogate pair
    };
    for (const auto &file : files) {
        const ConfigLoad load = fromText(QString::fromUtf8(file.text));
        ASSERT_EQ(load.errors.size(), 1) << file.text;
        EXPECT_TRUE(load.errors[0].startsWith(QStringLiteral("service.toml:%1: ").arg(file.line)))
            << load.errors[0].toStdString();
        EXPECT_EQ(load.config.port, 8765) << "nothing of a half-read file is used: " << file.text;
    }
}

TEST(ConfigLoader, TheEnvironmentOverridesTheFileWhichOverridesTheDefaults)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment env;
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
    const QString path = defaultConfigPath(env);
    EXPECT_EQ(path, home.path() + QStringLiteral("/tavolen/service.toml"));

    ConfigLoad none = loadConfig(path, env);
    EXPECT_TRUE(none.errors.isEmpty()) << "no file is no error";
    EXPECT_EQ(none.config.port, 8765);
    EXPECT_EQ(none.config.host, "127.0.0.1");
    EXPECT_EQ(none.config.token.size(), 56) << "the app's own token by default";

    QDir().mkpath(home.path() + QStringLiteral("/tavolen"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("port = 9001\ndaily_allowance = 5\n[llm]\nbase_url = \"http://127.0.0.1:8080/v1\"\nmodel = "
               "\"from-file\"\n");
    file.close();
    env.insert(QStringLiteral("TAVOLEN_SERVICE_PORT"), QStringLiteral("9002"));
    env.insert(QStringLiteral("TAVOLEN_SERVICE_LLM_MODEL"), QStringLiteral("from-env"));
    env.insert(QStringLiteral("TAVOLEN_SERVICE_LLM_VISION"), QStringLiteral("yes"));
    const ConfigLoad load = loadConfig(path, env);
    EXPECT_TRUE(load.errors.isEmpty()) << load.errors.join('\n').toStdString();
    EXPECT_EQ(load.config.port, 9002);
    EXPECT_EQ(load.config.dailyAllowance, 5);
    EXPECT_EQ(load.config.llm.model, "from-env");
    EXPECT_TRUE(load.config.llm.vision);

    env.insert(QStringLiteral("TAVOLEN_SERVICE_MAX_UPLOAD_MB"), QStringLiteral("lots"));
    EXPECT_EQ(loadConfig(path, env).errors.size(), 1);
}

TEST(ConfigLoader, WhatCannotBeAConfigurationStopsTheStartInsteadOfBeingIgnoredOrRead)
{
    QTemporaryDir dir;
    const QProcessEnvironment none;
    const auto errors = [&](const QString &path, ConfigFile file = ConfigFile::Named) {
        return loadConfig(path, none, file).errors;
    };
    const QString missing = dir.filePath(QStringLiteral("nonexistent.toml"));
    EXPECT_TRUE(errors(missing, ConfigFile::Default).isEmpty()) << "the default file may be absent";
    EXPECT_EQ(errors(missing), QStringList{missing + QStringLiteral(": no such file")});
    // A device that never ends and a FIFO without a writer are refused unread.
    EXPECT_EQ(errors(QStringLiteral("/dev/zero")),
              QStringList{QStringLiteral("/dev/zero: not a regular file")});
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    EXPECT_EQ(errors(fifo).size(), 1);
    QFile big(dir.filePath(QStringLiteral("big.toml")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(kMaxConfigBytes + 1));
    big.close();
    EXPECT_EQ(errors(big.fileName()).size(), 1);

    const auto fromEnvironment = [](std::initializer_list<std::pair<const char *, const char *>> vars) {
        QProcessEnvironment env;
        for (const auto &[name, value] : vars)
            env.insert(QLatin1String(name), QString::fromUtf8(value));
        return loadConfig(QString(), env).errors;
    };
    EXPECT_EQ(fromEnvironment({{"TAVOLEN_SERVICE_LLM_BASE_URL", "http://127.0.0.1:8080/v1"}}).size(), 1)
        << "a model endpoint without a model does not quietly become the offline engine";
    EXPECT_EQ(fromEnvironment({{"TAVOLEN_SERVICE_LLM_MODEL", "m"}}).size(), 1);
    EXPECT_TRUE(fromEnvironment({{"TAVOLEN_SERVICE_LLM_MODEL", "m"}, {"TAVOLEN_SERVICE_ENGINE", "offline"}})
                    .isEmpty())
        << "switched off on purpose";
    // A TOML escape can put a line break in the key.
    EXPECT_EQ(fromText(QStringLiteral("[llm]\napi_key = \"sk-1\\r\\nX-Evil: 1\"\n")).errors.size(), 1);
    EXPECT_EQ(fromText(QStringLiteral("[llm]\napi_key = \"  sk-1  \"\n")).config.llm.api_key, "sk-1");
}

TEST(ConfigLoader, TheHelpNamesEveryVariableAndKey)
{
    const QString help = configHelp();
    for (const char *name :
         {"TAVOLEN_SERVICE_PORT", "TAVOLEN_SERVICE_HOST", "TAVOLEN_SERVICE_ENGINE",
          "TAVOLEN_SERVICE_LLM_BASE_URL", "TAVOLEN_SERVICE_LLM_MODEL", "TAVOLEN_SERVICE_LLM_API_KEY",
          "TAVOLEN_SERVICE_LLM_VISION", "TAVOLEN_SERVICE_DAILY_ALLOWANCE", "llm.base_url", "daily_allowance"})
        EXPECT_TRUE(help.contains(QLatin1String(name))) << name;
}

} // namespace
