/*
 * Makes two P-256 keys, a self-signed authority certificate, and a server certificate signed by
 * the authority that names the given DNS names and IP addresses. The authority's PEM goes into a
 * fresh temporary folder for clients to trust. The server certificate and key stay in memory as
 * PEM text for the TLS server context. The destructor removes the file and then the folder.
 */
#include "peers/test_certificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace orvo::test {

namespace {

struct KeyDeleter {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertDeleter {
  void operator()(X509* c) const { X509_free(c); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyDeleter>;
using Cert = std::unique_ptr<X509, CertDeleter>;

void Require(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test certificates: ") + what);
}

void AddExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  // Giving the context both the issuer and the subject lets "hash" and "keyid:always" take the key
  // identifiers from their keys.
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
  Require(ext != nullptr, "extension");
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

// A certificate for `key` named `commonName`, signed by `issuerKey` as
// `issuer` (itself when null).
Cert MakeCertificate(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey, bool authority,
                     const std::string& altNames) {
  // The counter is atomic and shared by every call, so each certificate made in the process gets
  // its own serial.
  static std::atomic<long> serial{1};
  Cert cert(X509_new());
  Require(cert != nullptr, "new certificate");
  // The version field counts from zero, so 2 means X.509 v3, which extensions need.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial++);
  // The certificate is valid from an hour before it is made until seven days after.
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 7 * 86400);
  X509_set_pubkey(cert.get(), key);
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1,
                             0);
  // A null issuer makes the certificate self-signed: its issuer name is its own subject, and its
  // own key signs it.
  X509* signer = issuer ? issuer : cert.get();
  X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
  AddExtension(cert.get(), signer, NID_basic_constraints, authority ? "critical,CA:TRUE" : "critical,CA:FALSE");
  AddExtension(cert.get(), signer, NID_key_usage,
               authority ? "critical,keyCertSign,cRLSign" : "critical,digitalSignature,keyEncipherment");
  AddExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
  // Only the server certificate gets the authority key identifier and the serverAuth usage. It
  // also gets subject alternative names when any are given.
  if (!authority) {
    AddExtension(cert.get(), signer, NID_authority_key_identifier, "keyid:always");
    AddExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
    if (!altNames.empty()) AddExtension(cert.get(), signer, NID_subject_alt_name, altNames);
  }
  // Signing comes last, since the signature covers every field and extension set above.
  Require(X509_sign(cert.get(), issuerKey ? issuerKey : key, EVP_sha256()) > 0, "sign");
  return cert;
}

// The PEM text that `write` puts into a memory BIO.
template <class Write>
std::string PemText(Write write) {
  BIO* bio = BIO_new(BIO_s_mem());
  write(bio);
  char* data = nullptr;
  const long n = BIO_get_mem_data(bio, &data);
  // The text is copied before BIO_free, since data points into the BIO's own buffer.
  std::string pem(data, static_cast<std::size_t>(n));
  BIO_free(bio);
  return pem;
}

std::string CertificatePem(X509* cert) {
  return PemText([cert](BIO* bio) { PEM_write_bio_X509(bio, cert); });
}

std::string KeyPem(EVP_PKEY* key) {
  return PemText([key](BIO* bio) { PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr); });
}

}  // namespace

TestCertificates::TestCertificates(const std::vector<std::string>& dnsNames,
                                   const std::vector<std::string>& ipAddresses) {
  Key caKey(EVP_EC_gen("P-256"));
  Key serverKey(EVP_EC_gen("P-256"));
  Require(caKey && serverKey, "keys");
  Cert ca = MakeCertificate(caKey.get(), "Orvo Test CA", nullptr, nullptr, true, "");
  std::string altNames;
  for (const std::string& name : dnsNames) altNames += (altNames.empty() ? "" : ",") + std::string("DNS:") + name;
  for (const std::string& ip : ipAddresses) altNames += (altNames.empty() ? "" : ",") + std::string("IP:") + ip;
  Cert server = MakeCertificate(serverKey.get(), "Orvo Test Server", ca.get(), caKey.get(), false, altNames);

  // mkdtemp replaces the Xs in place, so the template must be a writable array.
  char folder[] = "/tmp/orvo-test-ca-XXXXXX";
  Require(mkdtemp(folder) != nullptr, "temporary folder");
  folder_ = folder;
  caFile_ = folder_ + "/ca.pem";
  const std::string caPem = CertificatePem(ca.get());
  std::FILE* f = std::fopen(caFile_.c_str(), "wb");
  Require(f != nullptr, "CA file");
  std::fwrite(caPem.data(), 1, caPem.size(), f);
  std::fclose(f);
  serverCertificatePem_ = CertificatePem(server.get());
  serverKeyPem_ = KeyPem(serverKey.get());
}

TestCertificates::~TestCertificates() {
  // The file goes first, since rmdir removes only an empty folder.
  std::remove(caFile_.c_str());
  ::rmdir(folder_.c_str());
}

}  // namespace orvo::test
