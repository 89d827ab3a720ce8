"""The resources of a PE image (PE32 or PE32+), read from its resource
directory as the loader reads them, without any tool of the toolchain."""
import struct


def resources_of_type(image, type_id):
    """Every resource of one numbered type: {(id, language): bytes}; a named
    id is None."""
    pe = struct.unpack_from("<I", image, 0x3C)[0]
    if image[pe:pe + 4] != b"PE\0\0":
        raise ValueError("not a PE image")
    sections, optional_size = struct.unpack_from("<H12xH", image, pe + 6)
    optional = pe + 24
    magic = struct.unpack_from("<H", image, optional)[0]
    directories = optional + (96 if magic == 0x10B else 112)
    resource_rva = struct.unpack_from("<I", image, directories + 2 * 8)[0]
    table = optional + optional_size
    section_list = []
    for i in range(sections):
        size, address, raw_size, raw_offset = struct.unpack_from("<IIII", image, table + 40 * i + 8)
        section_list.append((address, max(size, raw_size), raw_offset))

    def offset_of(rva):
        for address, size, raw_offset in section_list:
            if address <= rva < address + size:
                return raw_offset + rva - address
        raise ValueError("address 0x%x outside every section" % rva)

    root = offset_of(resource_rva)

    def entries(directory):
        named, numbered = struct.unpack_from("<12xHH", image, root + directory)
        for i in range(named + numbered):
            name, target = struct.unpack_from("<II", image, root + directory + 16 + 8 * i)
            yield (None if name & 0x80000000 else name), target

    found = {}
    for found_type, type_target in entries(0):
        if found_type != type_id:
            continue
        for resource_id, id_target in entries(type_target & 0x7FFFFFFF):
            for language, data in entries(id_target & 0x7FFFFFFF):
                rva, size = struct.unpack_from("<II", image, root + data)
                start = offset_of(rva)
                found[(resource_id, language)] = image[start:start + size]
    return found


def by_id(image, type_id):
    """The resources of one type by id alone (a program holds each id in one
    language)."""
    found = {}
    for (resource_id, _), data in resources_of_type(image, type_id).items():
        if resource_id in found:
            raise ValueError("resource %s of type %d in more than one language" % (resource_id, type_id))
        found[resource_id] = data
    return found
