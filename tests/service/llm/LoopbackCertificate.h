// SPDX-FileCopyrightText: 2026 The Tavolen developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A self-signed certificate for IP 127.0.0.1 (valid from 2000 to 2126) and its
// key, made for these tests only: the scripted endpoint serves TLS with it,
// and a test trusts it to show that a reading arrives over https.
namespace tavolen::test {

inline constexpr const char *kLoopbackCertificate = R"(
-----BEGIN CERTIFICATE-----
MIIBWzCCAQKgAwIBAgIBATAKBggqhkjOPQQDAjAUMRIwEAYDVQQDDAkxMjcuMC4w
LjEwIBcNMDAwMTAxMDAwMDAwWhgPMjEyNjAxMDEwMDAwMDBaMBQxEjAQBgNVBAMM
CTEyNy4wLjAuMTBZMBMGByqGSM49AgEGCCqGSM49AwEHA0IABOp+F4FiFfIDi6BM
6ScE80bynu9uTNzK5MFToySGq7yJpTR/maZL3JkxV/818vY7PZscI7fxQnAnv9Hx
bQYRJYajQzBBMA8GA1UdEQQIMAaHBH8AAAEwDwYDVR0TAQH/BAUwAwEB/zAdBgNV
HQ4EFgQUcvVz1SJhHBB/BwfCxB5COpeSyWAwCgYIKoZIzj0EAwIDRwAwRAIgG8+n
O549/ZH8M6J4MPkMJAxRJCsWJSz4PSbnJag7Bo8CIAJGEtUWBlTeM6tvsmhD+QK+
4DPnbWi39cOS+Lph75Rh
-----END CERTIFICATE-----
)";

inline constexpr const char *kLoopbackKey = R"(
-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgKZD0oJgD4sa3P7YT
XyMl9IJWW3EAr7k+np1ME56RZJ+hRANCAATqfheBYhXyA4ugTOknBPNG8p7vbkzc
yuTBU6Mkhqu8iaU0f5mmS9yZMVf/NfL2Oz2bHCO38UJwJ7/R8W0GESWG
-----END PRIVATE KEY-----
)";

} // namespace tavolen::test
