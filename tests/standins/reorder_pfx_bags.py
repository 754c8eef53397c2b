#!/usr/bin/env python3
"""Writes a PFX again with its certificate bags in another order and its MAC computed anew.

    reorder_pfx_bags.py IN OUT PASSWORD ORDER

ORDER lists the bags' present positions in their new order, comma-separated ("2,0,1"). openssl's
-export always writes the key's certificate first; some Windows and CA exports put a CA first.
The certificates must stand in a SafeContents of their own that is not encrypted, as
`openssl pkcs12 -export -certpbe NONE` writes them. Standard library only.
"""
import hashlib
import hmac
import sys

OID_DATA = bytes.fromhex("2a864886f70d010701")
OID_CERT_BAG = bytes.fromhex("2a864886f70d010c0a0103")
DIGESTS = {
    bytes.fromhex("2b0e03021a"): "sha1",
    bytes.fromhex("608648016503040201"): "sha256",
}
SEQUENCE, OCTET_STRING, OID, EXPLICIT_0 = 0x30, 0x04, 0x06, 0xA0


def elements(contents):
    """The (tag, contents) of each DER element that follows another in contents."""
    items, pos = [], 0
    while pos < len(contents):
        tag, length, pos = contents[pos], contents[pos + 1], pos + 2
        if length & 0x80:
            count = length & 0x7F
            length, pos = int.from_bytes(contents[pos:pos + count], "big"), pos + count
        items.append((tag, contents[pos:pos + length]))
        pos += length
    return items


def only(contents):
    (item,) = elements(contents)
    return item


def encode(tag, contents):
    n = len(contents)
    if n < 0x80:
        return bytes([tag, n]) + contents
    size = n.to_bytes((n.bit_length() + 7) // 8, "big")
    return bytes([tag, 0x80 | len(size)]) + size + contents


def data_info(octets):
    """A ContentInfo of type data holding octets."""
    return encode(SEQUENCE, encode(OID, OID_DATA) + encode(EXPLICIT_0, encode(OCTET_STRING, octets)))


def data_octets(info):
    """The octets of a ContentInfo of type data, or None for another type."""
    (_, content_type), (_, explicit) = elements(info)
    return only(explicit)[1] if content_type == OID_DATA else None


def stretch(text, block):
    """text repeated to the next multiple of block bytes (nothing for the empty text)."""
    size = -(-len(text) // block) * block
    return (text * (size // len(text) + 1))[:size] if text else b""


def mac_key(digest, password, salt, iterations):
    """The integrity key of PKCS #12's key derivation (RFC 7292, appendix B, ID 3)."""
    block = hashlib.new(digest).block_size
    a = bytes([3]) * block + stretch(salt, block) + stretch(password.encode("utf-16-be") + b"\0\0", block)
    for _ in range(iterations):
        a = hashlib.new(digest, a).digest()
    return a


def reordered(pfx, password, order):
    version, (_, auth_safe), (_, mac_data) = elements(only(pfx)[1])
    infos = []
    for _, info in elements(only(data_octets(auth_safe))[1]):
        octets = data_octets(info)
        bags = elements(only(octets)[1]) if octets is not None else []
        if bags and all(elements(bag)[0][1] == OID_CERT_BAG for _, bag in bags):
            if sorted(order) != list(range(len(bags))):
                sys.exit("ORDER must name each of the %d certificate bags once" % len(bags))
            octets = encode(SEQUENCE, b"".join(encode(SEQUENCE, bags[i][1]) for i in order))
            info = data_info(octets)
        else:
            info = encode(SEQUENCE, info)
        infos.append(info)
    content = encode(SEQUENCE, b"".join(infos))

    (_, digest_info), (_, salt), (_, iterations) = elements(mac_data)
    (_, algorithm), _ = elements(digest_info)
    digest = DIGESTS[elements(algorithm)[0][1]]
    key = mac_key(digest, password, salt, int.from_bytes(iterations, "big"))
    mac = hmac.new(key, content, digest).digest()
    new_mac_data = (encode(SEQUENCE, encode(SEQUENCE, algorithm) + encode(OCTET_STRING, mac)) +
                    encode(OCTET_STRING, salt) + encode(0x02, iterations))
    return encode(SEQUENCE, encode(version[0], version[1]) + data_info(content) + encode(SEQUENCE, new_mac_data))


if __name__ == "__main__":
    source, target, password, order = sys.argv[1:]
    with open(source, "rb") as f:
        pfx = f.read()
    with open(target, "wb") as f:
        f.write(reordered(pfx, password, [int(i) for i in order.split(",")]))
