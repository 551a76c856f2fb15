/*
 * Simulates one virtual camera or GenTL device: the identity record for enumeration, the node map,
 * register memory, user sets, the file store, firmware upgrades and the test logs. The constructor
 * needs just the configuration section and the XML text; the Aravis device behind the nodes is
 * made by the first ensureNodeMap call, which then seeds its start values through initNodes. Node
 * access runs through accessMode, which merges Aravis's view with configured, declared and
 * lock-based restrictions. Register traffic enters at readMemory and writeMemory, which choose
 * between the fake camera's memory, the CoaXPress upgrade registers and a sparse page store. Node
 * state, record, memory, upgrades, counters and logs have separate mutexes, and the node mutex is
 * recursive because node helpers call each other.
 */
#include "SimDevice.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>

#include "SimThermal.h"
#include "SimZip.h"

// Static, so one pace applies to all devices of the process. They are atomic because transfers and
// upgrade polls read them without a common lock.
std::atomic<unsigned> SimDevice::s_upgradeMs { 200 };
std::atomic<unsigned> SimDevice::s_fileStep { 65536 };
std::atomic<unsigned> SimDevice::s_fileStepMs { 0 };

namespace {

// Clears the whole field first, so a shorter text leaves no remains of a longer one, and copies at
// most width - 1 bytes so that a terminating zero stays. With a width of 64, a 70-byte name keeps
// its first 63 bytes. The width must be at least 1.
void copyText(char* dst, size_t width, const std::string& text)
{
    std::memset(dst, 0, width);
    std::memcpy(dst, text.data(), std::min(width - 1, text.size()));
}

// Creates the path one level at a time, as mkdir makes a single level per call. For "/tmp/a/b" it
// tries "/tmp/", "/tmp/a/" and "/tmp/a/b/"; EEXIST counts as success, so repeated calls are fine.
// Doubled slashes give empty parts, which are skipped.
bool makeFolders(const std::string& path)
{
    std::string cur;
    std::stringstream ss(path);
    std::string part;
    if (!path.empty() && path[0] == '/')
        cur = "/";
    while (std::getline(ss, part, '/')) {
        if (part.empty())
            continue;
        cur += part + "/";
        if (mkdir(cur.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

// Names or hexadecimal codes of pixel formats in the configuration.
uint32_t pixelCode(const std::string& text)
{
    static const std::map<std::string, uint32_t> names = {
        { "Mono8", VESK_PIXEL_Mono8 },
        { "Mono10", VESK_PIXEL_Mono10 },
        { "Mono12", VESK_PIXEL_Mono12 },
        { "Mono16", VESK_PIXEL_Mono16 },
        { "Mono10Packed", VESK_PIXEL_Mono10_Packed },
        { "Mono12Packed", VESK_PIXEL_Mono12_Packed },
        { "BayerRG8", VESK_PIXEL_BayerRG8 },
        { "BayerGR8", VESK_PIXEL_BayerGR8 },
        { "BayerGB8", VESK_PIXEL_BayerGB8 },
        { "BayerBG8", VESK_PIXEL_BayerBG8 },
        { "RGB8Packed", VESK_PIXEL_RGB8_Packed },
        { "BGR8Packed", VESK_PIXEL_BGR8_Packed },
        { "JPEG", VESK_PIXEL_JPEG },
        { "Coord3D_C16", VESK_PIXEL_Coord3D_C16 },
        { "C32", VESK_PIXEL_C32 },
        { "Coord3D_ABC16", VESK_PIXEL_Coord3D_ABC16 },
        { "Coord3D_ABC32f", VESK_PIXEL_Coord3D_ABC32f },
        { "Coord3D_ABC32f_Planar", VESK_PIXEL_Coord3D_ABC32f_Planar },
        { "ABC32", VESK_PIXEL_ABC32 },
    };
    // Text that is no known name is parsed as a number, and text that is neither falls back to
    // Mono8.
    auto it = names.find(text);
    if (it != names.end())
        return it->second;
    return uint32_t(SimIni::parseInteger(text, VESK_PIXEL_Mono8));
}

// Unknown text gives 0, which matches none of the transport branches in buildRecord; such a device
// keeps a record without transport details.
unsigned transportCode(const std::string& text)
{
    if (text == "GigE")
        return VESK_TL_GIGE;
    if (text == "USB3")
        return VESK_TL_USB3;
    if (text == "CameraLink")
        return VESK_TL_CAMERALINK;
    if (text == "1394")
        return VESK_TL_1394;
    return 0;
}

// The first two bytes go into high and the other four into low: "00:1c:2d:00:00:01" gives high
// 0x001C and low 0x2D000001. Text that does not yield six numbers leaves both outputs as they
// were, which is zero when buildRecord calls this after clearing the record.
void parseMac(const std::string& text, uint32_t* high, uint32_t* low)
{
    unsigned b[6] = {};
    if (std::sscanf(text.c_str(), "%x:%x:%x:%x:%x:%x", &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]) != 6)
        return;
    *high = (b[0] << 8) | b[1];
    *low = (b[2] << 24) | (b[3] << 16) | (b[4] << 8) | b[5];
}

// Absolute names and the empty name pass through unchanged. Keeping the empty name empty matters:
// the constructor takes an empty XML path as "no description configured".
std::string resolve(const std::string& folder, const std::string& name)
{
    if (name.empty() || name[0] == '/')
        return name;
    return folder + "/" + name;
}

} // namespace

// Returns the empty string both for an empty and for an unreadable file; callers that must tell
// them apart pass ok, as startUpgrade does. A null ok is allowed.
std::string SimDevice::readFile(const std::string& path, bool* ok)
{
    std::ifstream in(path, std::ios::binary);
    if (ok)
        *ok = bool(in);
    if (!in)
        return std::string();
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Table-driven checksum with the reflected CRC-32 polynomial, but starting from 0, without a final
// inversion and with a signed shift, so its results differ from common CRC-32 routines. Null data
// and length 0 both give 0. cxpPacket checks payloads with it and cxpInfo runs it over the
// received file.
uint32_t SimDevice::upgradeCrc(const uint8_t* data, size_t length)
{
    static uint32_t table[256];
    static std::once_flag once;
    // Devices on several threads may ask for a checksum at the same time; call_once fills the
    // shared table exactly once before anyone reads it.
    std::call_once(once, [] {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
    });
    if (!data)
        return 0;
    int32_t c = 0;
    for (size_t i = 0; i < length; ++i) {
        // The camera firmware shifts the signed value: the top bit spreads.
        c = int32_t(table[(uint32_t(c) ^ data[i]) & 0xFF] ^ uint32_t(c >> 8));
    }
    return uint32_t(c);
}

// Reads the whole configuration section into members but makes no Aravis device yet. A camera
// without a Serial key takes its section name after the first dot, so "Camera.A1" becomes "A1"; a
// name without a dot is used whole, since npos + 1 wraps to 0. The order of steps matters: the XML
// must be loaded before parseLocks and the file list, and the identity, transport and multicast
// members must be set before buildRecord copies them.
SimDevice::SimDevice(
    Kind kind, const SimIni::Section& cfg, const std::string& baseFolder, const std::string& dataFolder)
    : m_kind(kind)
{
    static std::mutex gatesMutex;
    static std::vector<FillGate*>* gates = new std::vector<FillGate*>();
    {
        // The list of gates is shared by all devices, which may be constructed on different
        // threads.
        std::lock_guard<std::mutex> lock(gatesMutex);
        // The gate is allocated apart from the device and kept reachable in the static list, so it
        // outlives the device. Code still holding the gate after destruction can lock its mutex
        // and find the filler null.
        m_gate = new FillGate();
        gates->push_back(m_gate);
    }
    // Interfaces are known by their id; their serial is extra information.
    m_serial
        = kind == Interface ? cfg.value("ID") : cfg.value("Serial", cfg.name.substr(cfg.name.find('.') + 1));
    m_model = cfg.value("Model", "VK-Virtual");
    m_vendor = cfg.value("Manufacturer", "Vesk");
    m_version = cfg.value("Version", "1.0.0");
    m_userName = cfg.value("UserName");
    m_tlType = cfg.value("TLType", kind == Camera ? "" : "CXP");
    m_interfaceId = cfg.value("Interface");
    m_deviceId = cfg.value("DeviceID", m_serial);
    m_displayName = cfg.value("DisplayName", m_model + " (" + m_serial + ")");
    // The value 16 marks devices that are not cameras. buildRecord turns it back into 0 for the
    // layer type of the enumeration record.
    m_transport = kind == Camera ? transportCode(cfg.value("Transport", "GigE")) : 16u;
    m_accessible = cfg.integer("Accessible", 1) != 0;
    m_multicast = cfg.integer("Multicast", 0) != 0;
    m_discoverable = cfg.integer("Discoverable", 1) != 0;
    // Address and port stay 0 without multicast, whatever the section says; initNodes later writes
    // both to the stream destination nodes.
    m_multicastIp = m_multicast ? SimIni::parseIp(cfg.value("MulticastIP", "239.192.1.1")) : 0;
    m_multicastPort = m_multicast ? unsigned(cfg.integer("MulticastPort", 1042)) : 0;
    m_width = uint32_t(cfg.integer("Width", 640));
    m_height = uint32_t(cfg.integer("Height", 480));
    m_pixelFormat = pixelCode(cfg.value("PixelFormat", "Mono8"));
    m_frameRate = cfg.real("FrameRate", 30);
    m_packetSize = unsigned(cfg.integer("PacketSize", 1500));
    m_thermal = cfg.integer("Thermal", 0) != 0;
    m_thermalStartRegions = cfg.integer("StartRegions", 1) != 0;
    m_scene3d = cfg.integer("Scene3D", 0) != 0;
    m_notificationPerEvent = cfg.integer("EventNotificationPerEvent", 0) != 0;
    m_bigEndian = cfg.integer("BigEndian", 1) != 0;
    // Loopback is honoured for GigE cameras alone, because ensureNodeMap then starts a GigE Vision
    // camera on the loopback address.
    m_loopback = m_transport == VESK_TL_GIGE && cfg.integer("Loopback", 0) != 0;
    // The rates are a bit mask. A Camera Link device defaults to 0x1F, the five lowest bits, with
    // bit 1 as the current rate; other transports default to none.
    m_baudrates = unsigned(cfg.integer("Baudrates", m_transport == VESK_TL_CAMERALINK ? 0x1F : 0));
    m_baudrate = unsigned(cfg.integer("Baudrate", m_baudrates ? 1 : 0));
    // Without configured keys a device answers no action command (mask 0).
    m_deviceKey = uint32_t(cfg.integer("ActionDeviceKey", 0));
    m_groupKey = uint32_t(cfg.integer("ActionGroupKey", 0));
    m_groupMask = uint32_t(cfg.integer("ActionGroupMask", 0));
    // The command number is the index into both tables, and extraInfo looks the text up by the
    // same number. Index 0 is a placeholder because commands start at 1.
    for (int cmd = 1; cmd <= 5; ++cmd) {
        static const char* keys[] = { "", "Model", "Serial", "Version", "Manufacturer", "UserName" };
        static const char* fallback[] = { "", "", "", "1.0.0", "Vesk", "" };
        m_extra[cmd] = cfg.value(keys[cmd], fallback[cmd]);
    }
    // Prefixed keys carry a feature name after the dot: "Init.Width" is stored in m_init under
    // "Width" and applied by initNodes, while "AccessMode.Width" is stored as a number that
    // accessMode returns in place of its own result.
    for (const auto& e : cfg.entries) {
        if (e.first.rfind("Init.", 0) == 0)
            m_init[e.first.substr(5)] = e.second;
        else if (e.first.rfind("AccessMode.", 0) == 0)
            m_accessModes[e.first.substr(11)] = int(SimIni::parseInteger(e.second));
    }
    m_xmlPath = resolve(baseFolder, cfg.value("XML"));
    bool ok = false;
    m_xml = m_xmlPath.empty() ? std::string() : readFile(m_xmlPath, &ok);
    if (!ok)
        m_xml.clear();
    // Set just when a description was named but could not be read; a device configured without one
    // is not counted as missing it. In both cases m_xml is empty and ensureNodeMap refuses to
    // build nodes.
    m_xmlMissing = !m_xmlPath.empty() && !ok;
    parseLocks();

    // Files the device offers are the entries of its FileSelector.
    size_t fs = m_xml.find("<Enumeration Name=\"FileSelector\"");
    // Without a FileSelector the list stays empty, and validDeviceFileName then accepts every
    // well-formed name.
    if (fs != std::string::npos) {
        size_t end = m_xml.find("</Enumeration>", fs);
        std::string body = m_xml.substr(fs, end - fs);
        std::regex entry("<EnumEntry Name=\"([^\"]+)\"");
        for (std::sregex_iterator it(body.begin(), body.end(), entry), e; it != e; ++it)
            m_files.push_back((*it)[1]);
    }

    // Characters other than letters, digits, '-' and '_' become '_', so "VK/01.A" gives the folder
    // "VK_01_A". Slashes and dots thus cannot turn the serial into a path of several levels.
    std::string safeSerial;
    for (char c : m_serial)
        safeSerial += (std::isalnum((unsigned char)c) || c == '-' || c == '_') ? c : '_';
    m_storeFolder = dataFolder + "/" + (safeSerial.empty() ? std::string("device") : safeSerial);

    // buildRecord copies from the members set above, so it has to come after them.
    buildRecord(cfg);

    // Dictionary: the XML named in the configuration, zipped into memory,
    // its place written as text at the locator address.
    std::string dict = cfg.value("Dictionary");
    if (!dict.empty()) {
        bool dictOk = false;
        std::string text = readFile(resolve(baseFolder, dict), &dictOk);
        if (dictOk) {
            std::vector<uint8_t> zip
                = SimZip::singleEntry("dictionary.xml", std::vector<uint8_t>(text.begin(), text.end()));
            // The node map does not exist yet at this point, so the archive goes to the sparse
            // page store and not to the fake camera's memory.
            writeMemory(zip.data(), kDictionaryAddress, zip.size());
            char locator[100] = {};
            // Address and size are written in hexadecimal: an archive of 1000 bytes ends the text
            // with ";3E8". The whole zero-filled buffer is stored, so the text is terminated in
            // memory.
            std::snprintf(locator, sizeof locator, "Local:dictionary.zip;%llX;%zX",
                (unsigned long long)kDictionaryAddress, zip.size());
            writeMemory(locator, kDictionaryLocator, sizeof locator);
        }
    }
    std::string status = cfg.value("UserSetLoadStatus");
    // Splits at commas and keeps empty entries: "Busy,Ready" gives two states, and a trailing
    // comma adds an empty last one. The loop runs up to start == size for that case.
    for (size_t start = 0; !status.empty() && start <= status.size();) {
        size_t comma = status.find(',', start);
        if (comma == std::string::npos)
            comma = status.size();
        m_loadStatus.push_back(status.substr(start, comma - start));
        start = comma + 1;
    }
    // Before any load the device reports what it ends a load with.
    m_loadStatusPos = m_loadStatus.empty() ? 0 : m_loadStatus.size() - 1;
    extendedSize = cfg.integer("ExtendedSize", 1) != 0;
    // Negative settings become 0, as the value is kept unsigned.
    framePadding = unsigned(std::max(0ll, (long long)cfg.integer("FramePadding", 0)));
    std::string script = cfg.value("CxpScript");
    if (!script.empty())
        setCxpScript(script);
}

// Releases the Aravis objects. m_camera is not released here, as it is borrowed from one of them.
SimDevice::~SimDevice()
{
    {
        // Taking the gate's mutex waits for whoever holds it, so the device goes on being
        // destroyed only after that holder is done, and later holders see no filler.
        std::lock_guard<std::mutex> lock(m_gate->mutex);
        m_gate->filler = nullptr;
    }
    // The device client goes before the loopback camera it is connected to, so its closing traffic
    // still finds a peer.
    if (m_arv)
        g_object_unref(m_arv);
    if (m_gvCamera)
        g_object_unref(m_gvCamera);
}

// Fills m_locks with feature name to lock node name by scanning the XML text. The feature is the
// nearest Name attribute before the pIsLocked element, so the element must stand inside the node
// it locks. locked() evaluates the lock node later, each time it is asked.
void SimDevice::parseLocks()
{
    // Features locked by another node (pIsLocked) turn read-only while the
    // lock is set; Aravis reports their declared access only.
    size_t pos = 0;
    while ((pos = m_xml.find("<pIsLocked>", pos)) != std::string::npos) {
        size_t start = m_xml.rfind(" Name=\"", pos);
        size_t lockEnd = m_xml.find("</pIsLocked>", pos);
        if (start == std::string::npos || lockEnd == std::string::npos)
            break;
        // The offset 7 is the length of the searched text from the space to the opening quote; the
        // 11 below is the length of the opening pIsLocked tag.
        size_t nameEnd = m_xml.find('"', start + 7);
        std::string name = m_xml.substr(start + 7, nameEnd - start - 7);
        m_locks[name] = m_xml.substr(pos + 11, lockEnd - pos - 11);
        pos = lockEnd;
    }
}

// Builds the enumeration record once, from the configuration. Only the branch of the device's own
// transport is filled; record() adds the state that changes while the device is open.
void SimDevice::buildRecord(const SimIni::Section& cfg)
{
    VESK_CC_DEVICE_INFO& r = m_record;
    // Everything not set below must read as zero, including the MAC words when the configured text
    // is malformed.
    std::memset(&r, 0, sizeof r);
    r.nMajorVersion = 1;
    r.nTLayerType = m_transport == 16 ? 0 : m_transport;
    parseMac(cfg.value("MAC", "00:1c:2d:00:00:01"), &r.nMacHigh, &r.nMacLow);
    if (m_transport == VESK_TL_GIGE) {
        VESK_CC_GIGE_INFO& g = r.SpecialInfo.stGigEInfo;
        g.nIpConfigOptions = VESK_IP_CFG_LLA | VESK_IP_CFG_STATIC | VESK_IP_CFG_DHCP;
        g.nIpConfigCurrent
            = cfg.value("IpConfig", "static") == "dhcp" ? VESK_IP_CFG_DHCP : VESK_IP_CFG_STATIC;
        g.nIpAddress = SimIni::parseIp(cfg.value("IP", "192.168.10.11"));
        g.nSubnetMask = SimIni::parseIp(cfg.value("Mask", "255.255.255.0"));
        g.nGateway = SimIni::parseIp(cfg.value("Gateway", "0.0.0.0"));
        copyText(g.chManufacturer, sizeof g.chManufacturer, m_vendor);
        copyText(g.chModelName, sizeof g.chModelName, m_model);
        copyText(g.chDeviceVersion, sizeof g.chDeviceVersion, m_version);
        copyText(g.chManufacturerInfo, sizeof g.chManufacturerInfo,
            cfg.value("ManufacturerInfo", "Virtual GigE camera"));
        copyText(g.chSerialNumber, sizeof g.chSerialNumber, m_serial);
        copyText(g.chUserDefinedName, sizeof g.chUserDefinedName, m_userName);
        g.nHostInterfaceIp = SimIni::parseIp(cfg.value("HostIP", "192.168.10.2"));
        // A camera configured as not accessible names a foreign host as its occupier, so that a
        // program sees from enumeration alone why open() refuses it.
        g.nOccupyingHostIp = m_accessible ? 0 : SimIni::parseIp(cfg.value("OccupiedBy", "192.168.10.99"));
        g.nMulticastIp = m_multicastIp;
        g.nMulticastPort = m_multicastPort;
        // Device category: 0 an ordinary camera, 1 virtual, 2 other.
        g.nVirtualFlags = uint32_t(cfg.integer("Category", 1));
    } else if (m_transport == VESK_TL_USB3) {
        VESK_CC_USB3_INFO& u = r.SpecialInfo.stUsb3Info;
        u.nCtrlInEndpoint = 0x81;
        u.nCtrlOutEndpoint = 0x01;
        u.nStreamEndpoint = 0x82;
        u.nEventEndpoint = 0x83;
        u.nVendorId = uint16_t(cfg.integer("VendorId", 0x2bdf));
        u.nProductId = uint16_t(cfg.integer("ProductId", 0x0001));
        u.nDeviceNumber = unsigned(cfg.integer("DeviceNumber", 1));
        copyText(u.chDeviceGUID, 64, cfg.value("GUID", "VK-" + m_serial));
        copyText(u.chFamilyName, 64, cfg.value("Family", "VK-U"));
        copyText(u.chModelName, 64, m_model);
        copyText(u.chVendorName, 64, m_vendor);
        copyText(u.chDeviceVersion, 64, m_version);
        copyText(u.chManufacturer, 64, m_vendor);
        copyText(u.chSerialNumber, 64, m_serial);
        copyText(u.chUserDefinedName, 64, m_userName);
        u.nBcdUSB = unsigned(cfg.integer("BcdUSB", 0x0300));
        u.nDeviceAddress = unsigned(cfg.integer("DeviceAddress", 4));
        u.nOccupied = m_accessible ? 0 : 1;
        u.nVirtualFlags = uint32_t(cfg.integer("Category", 1));
    } else if (m_transport == VESK_TL_CAMERALINK) {
        VESK_CC_CAMERALINK_INFO& c = r.SpecialInfo.stCamLInfo;
        copyText(c.chPortId, 64, cfg.value("Port", "VK-CL-Port0"));
        copyText(c.chModelName, 64, m_model);
        copyText(c.chFamilyName, 64, cfg.value("Family", "VK-CL"));
        copyText(c.chDeviceVersion, 64, m_version);
        copyText(c.chManufacturer, 64, m_vendor);
        copyText(c.chSerialNumber, 64, m_serial);
    }
}

// Returns a copy with the live occupancy laid over it, so m_record keeps the configured state and
// the marks vanish when the last handle closes.
VESK_CC_DEVICE_INFO SimDevice::record()
{
    std::lock_guard<std::mutex> lock(m_recordMutex);
    VESK_CC_DEVICE_INFO r = m_record;
    // An open GigE camera is shown as held by its own host interface, unless the configuration
    // already names another occupier.
    if (m_transport == VESK_TL_GIGE && m_openCount > 0 && !r.SpecialInfo.stGigEInfo.nOccupyingHostIp)
        r.SpecialInfo.stGigEInfo.nOccupyingHostIp = r.SpecialInfo.stGigEInfo.nHostInterfaceIp;
    if (m_transport == VESK_TL_USB3 && m_openCount > 0)
        r.SpecialInfo.stUsb3Info.nOccupied = 1;
    return r;
}

// Changes the name in the enumeration record alone; the node that holds the name is not written
// here.
void SimDevice::storeUserName(const std::string& name)
{
    std::lock_guard<std::mutex> lock(m_recordMutex);
    if (m_transport == VESK_TL_GIGE) {
        VESK_CC_GIGE_INFO& g = m_record.SpecialInfo.stGigEInfo;
        copyText(g.chUserDefinedName, sizeof g.chUserDefinedName, name);
    } else if (m_transport == VESK_TL_USB3) {
        copyText(m_record.SpecialInfo.stUsb3Info.chUserDefinedName, 64, name);
    }
}

// The lock-free read is possible because it uses members filled by the constructor and the
// producer index, not m_record.
VESK_CC_GENTL_DEV_INFO SimDevice::gentlRecord()
{
    VESK_CC_GENTL_DEV_INFO r {};
    copyText(r.chInterfaceID, 64, m_interfaceId);
    copyText(r.chDeviceID, 64, m_deviceId);
    copyText(r.chVendorName, 64, m_vendor);
    copyText(r.chModelName, 64, m_model);
    copyText(r.chTLType, 64, m_tlType);
    copyText(r.chDisplayName, 64, m_displayName);
    copyText(r.chUserDefinedName, 64, m_userName);
    copyText(r.chSerialNumber, 64, m_serial);
    copyText(r.chDeviceVersion, 64, m_version);
    r.nCtiIndex = m_producerIndex;
    return r;
}

// For an interface m_serial holds its configured ID, which is why it is reported as the interface
// ID here.
VESK_CC_GENTL_IF_INFO SimDevice::interfaceRecord()
{
    VESK_CC_GENTL_IF_INFO r {};
    copyText(r.chInterfaceID, 64, m_serial);
    copyText(r.chTLType, 64, m_tlType);
    copyText(r.chDisplayName, 64, m_displayName);
    r.nCtiIndex = m_producerIndex;
    return r;
}

// Commands other than 1 to 5 give an empty text.
std::string SimDevice::extraInfo(int cmd) const
{
    auto it = m_extra.find(cmd);
    return it == m_extra.end() ? std::string() : it->second;
}

// Meaningful for GigE cameras alone, as buildRecord and forceIp fill the GigE part of the record
// for no other transport. The same holds for mask().
uint32_t SimDevice::ip()
{
    std::lock_guard<std::mutex> lock(m_recordMutex);
    return m_record.SpecialInfo.stGigEInfo.nIpAddress;
}

uint32_t SimDevice::mask()
{
    std::lock_guard<std::mutex> lock(m_recordMutex);
    return m_record.SpecialInfo.stGigEInfo.nSubnetMask;
}

// Changes the address in the record after checking it the way a real network would need it. Bad
// parameters are reported before the open check, so an invalid address gives the parameter error
// even on an open camera. All values are in host order with the first octet on top, as the range
// tests on the upper 8 bits show.
int SimDevice::forceIp(uint32_t ip, uint32_t mask, uint32_t gateway)
{
    if (m_transport != VESK_TL_GIGE)
        return VESK_ST_UNSUPPORTED;
    // Address 0 drops the forced address: the device starts its
    // configuration cycle again and holds no address until it has one.
    if (ip == 0) {
        if (m_openCount > 0)
            return VESK_ST_GIGE_ACCESS;
        std::lock_guard<std::mutex> lock(m_recordMutex);
        VESK_CC_GIGE_INFO& g = m_record.SpecialInfo.stGigEInfo;
        g.nIpAddress = 0;
        g.nSubnetMask = 0;
        g.nGateway = 0;
        return VESK_OK;
    }
    // A mask must be contiguous ones; the address must be a host address in it.
    uint32_t inv = ~mask;
    bool contiguous = mask != 0 && ((inv + 1) & inv) == 0;
    uint32_t host = ip & inv;
    if (!contiguous || ip == 0 || host == 0 || host == inv || (ip >> 24) == 127 || (ip >> 24) >= 224)
        return VESK_ST_BAD_PARAMETER;
    // A gateway is optional, but one that is given must be reachable, so it has to lie in the same
    // subnet as the address.
    if (gateway != 0 && (gateway & mask) != (ip & mask))
        return VESK_ST_BAD_PARAMETER;
    if (m_openCount > 0)
        return VESK_ST_GIGE_ACCESS;
    std::lock_guard<std::mutex> lock(m_recordMutex);
    VESK_CC_GIGE_INFO& g = m_record.SpecialInfo.stGigEInfo;
    g.nIpAddress = ip;
    g.nSubnetMask = mask;
    g.nGateway = gateway;
    // A forced address also moves the current mode to static, whatever mode was set before.
    g.nIpConfigCurrent = VESK_IP_CFG_STATIC;
    return VESK_OK;
}

// Accepts exactly one mode, not a combination of the option bits. Just the mode changes; address,
// mask and gateway stay as they are.
int SimDevice::setIpConfig(uint32_t type)
{
    if (m_transport != VESK_TL_GIGE)
        return VESK_ST_UNSUPPORTED;
    if (type != VESK_IP_CFG_LLA && type != VESK_IP_CFG_STATIC && type != VESK_IP_CFG_DHCP)
        return VESK_ST_BAD_PARAMETER;
    std::lock_guard<std::mutex> lock(m_recordMutex);
    m_record.SpecialInfo.stGigEInfo.nIpConfigCurrent = type;
    return VESK_OK;
}

// Grants one handle and counts it. The comparisons rely on the numeric order of the access modes:
// the exclusive ones lowest, monitor highest, the control modes between. Control handles may share
// the device as long as no exclusive one is open, while an exclusive open needs the device free of
// any handle, monitors included. Every success must be paired with one close() of the same mode.
int SimDevice::open(unsigned mode)
{
    if (mode < VESK_ACCESS_EXCLUSIVE || mode > VESK_ACCESS_MONITOR)
        return VESK_ST_BAD_PARAMETER;
    if (!m_plugged)
        return m_transport == VESK_TL_USB3 ? VESK_ST_USB_DEVICE : VESK_ST_GIGE_NETWORK;
    std::lock_guard<std::mutex> lock(m_recordMutex);
    if (mode == VESK_ACCESS_MONITOR) {
        // A monitor does not need control, so it may watch a camera held elsewhere, provided that
        // camera streams by multicast. It is also let in beside an exclusive handle.
        if (!m_multicast && !m_accessible)
            return VESK_ST_GIGE_ACCESS;
    } else {
        if (!m_accessible || m_exclusive)
            return m_transport == VESK_TL_USB3 ? VESK_ST_USB_DEVICE : VESK_ST_GIGE_ACCESS;
        if (mode <= VESK_ACCESS_EXCLUSIVE_WITH_SWITCH) {
            if (m_openCount > 0)
                return VESK_ST_GIGE_ACCESS;
            // Set only after all checks have passed, so a refused open leaves no exclusive mark
            // behind.
            m_exclusive = true;
        }
    }
    ++m_openCount;
    return VESK_OK;
}

// The mode must be the one given to open(): the exclusive mark is cleared by the mode alone. The
// count does not go below zero on a surplus call.
void SimDevice::close(unsigned mode)
{
    std::lock_guard<std::mutex> lock(m_recordMutex);
    if (m_openCount > 0)
        --m_openCount;
    if (mode <= VESK_ACCESS_EXCLUSIVE_WITH_SWITCH)
        m_exclusive = false;
}

// Creates the Aravis device on first use and seeds it; later calls return at once. The node mutex
// is held throughout, so a second thread waits and then finds the seeded map. A device without a
// description cannot have one.
int SimDevice::ensureNodeMap()
{
    std::lock_guard<std::recursive_mutex> lock(m_nodeMutex);
    if (m_arv)
        return VESK_OK;
    if (m_xml.empty())
        return VESK_ST_GC_GENERIC;
    static std::mutex creation; // the fake-camera XML name is process-wide
    {
        // Held from setting the process-wide file name until the device has been made from it;
        // otherwise a second device being created could replace the name in between and this one
        // would get the wrong description.
        std::lock_guard<std::mutex> c(creation);
        GError* error = nullptr;
        if (m_loopback) {
            // Another process serving a camera on loopback would answer in
            // our camera's place: refuse at once rather than talk to it.
            int probe = socket(AF_INET, SOCK_DGRAM, 0);
            sockaddr_in addr {};
            addr.sin_family = AF_INET;
            addr.sin_port = htons(3956);
            addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            bool busy = probe >= 0 && bind(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0;
            if (probe >= 0)
                ::close(probe);
            if (busy)
                return VESK_ST_GIGE_BUSY;
            // Only loopback: the camera answers nobody else, nothing is broadcast.
            m_gvCamera = arv_gv_fake_camera_new_full("127.0.0.1", m_serial.c_str(), m_xmlPath.c_str());
            // Waits at most 100 times 10 ms, about one second, for the camera's thread to come up,
            // because a client connecting earlier would get no answer.
            for (int i = 0; i < 100 && m_gvCamera && !arv_gv_fake_camera_is_running(m_gvCamera); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (!m_gvCamera || !arv_gv_fake_camera_is_running(m_gvCamera)) {
                if (m_gvCamera)
                    g_object_unref(m_gvCamera);
                m_gvCamera = nullptr;
                return VESK_ST_GIGE_NETWORK;
            }
            GInetAddress* lo = g_inet_address_new_from_string("127.0.0.1");
            m_arv = arv_gv_device_new(lo, lo, &error);
            g_object_unref(lo);
        } else {
            arv_set_fake_camera_genicam_filename(m_xmlPath.c_str());
            m_arv = arv_fake_device_new(m_serial.c_str(), &error);
        }
        // The error text is dropped; the null m_arv below is what decides the result.
        if (error)
            g_clear_error(&error);
    }
    if (!m_arv)
        return m_loopback ? VESK_ST_GIGE_NETWORK : VESK_ST_GC_GENERIC;
    // Borrowed pointer to the register memory behind the nodes. In both modes the seeding code can
    // write registers directly through it, without going through node access rules.
    m_camera = m_loopback ? arv_gv_fake_camera_get_fake_camera(m_gvCamera)
                          : arv_fake_device_get_fake_camera(ARV_FAKE_DEVICE(m_arv));
    initNodes();
    return VESK_OK;
}

// Brings the new node map to the state of a freshly started camera. Order counts: identity and
// built-in defaults first, then lookup tables, thermal regions and the configuration's own start
// values, which may override the earlier ones. Only then are the trigger state, user set 0 and the
// thermal start regions taken from the nodes. Runs under the node mutex of ensureNodeMap. Failed
// writes are ignored, since not every description has each feature.
void SimDevice::initNodes()
{
    // Sensor size and identity live in registers the node map reads.
    if (m_camera) {
        arv_fake_camera_write_register(m_camera, 0x11c, m_width);
        arv_fake_camera_write_register(m_camera, 0x118, m_height);
    }
    GError* error = nullptr;
    // Writes the bytes straight into the register, since many of these identity features are
    // read-only as nodes. The text is padded with zeros to the register's length and cut one byte
    // short of it, so a 16-byte register keeps at most 15 characters.
    auto setString = [&](const char* name, const std::string& value) {
        ArvGcNode* node = arv_device_get_feature(m_arv, name);
        if (node && ARV_IS_GC_STRING_REG_NODE(node)) {
            gint64 address = arv_gc_register_get_address(ARV_GC_REGISTER(node), &error);
            g_clear_error(&error);
            gint64 length = arv_gc_register_get_length(ARV_GC_REGISTER(node), &error);
            g_clear_error(&error);
            std::vector<char> buf(size_t(std::max<gint64>(length, 0)), 0);
            std::memcpy(buf.data(), value.data(), std::min(buf.size() ? buf.size() - 1 : 0, value.size()));
            if (!buf.empty())
                arv_fake_camera_write_memory(m_camera, guint32(address), guint32(buf.size()), buf.data());
        }
    };
    setString("DeviceVendorName", m_vendor);
    setString("DeviceModelName", m_model);
    setString("DeviceVersion", m_version);
    setString("DeviceSerialNumber", m_serial);
    setString("DeviceFirmwareVersion", m_version);
    setString("DeviceUserID", m_userName);
    setString("DeviceManufacturerInfo", "Virtual camera");
    setString("InterfaceID", m_serial);
    setString("InterfaceType", m_tlType);
    if (!m_xml.empty() && m_xml.find("DictionaryURL") != std::string::npos) {
        // The numbers in the URL are hexadecimal: 64 is 100 bytes, the size of the locator buffer
        // that the constructor fills.
        setString("DictionaryURL", "Local:dictionary.zip;70400;64");
        setString("GevDictionaryURL", "Local:dictionary.zip;70400;64");
    }
    // Skips features the description does not have and clears a refused write, so that the shared
    // error variable is null again for the next call.
    auto trySetInt = [&](const char* name, long long v) {
        if (arv_device_get_feature(m_arv, name)) {
            arv_device_set_integer_feature_value(m_arv, name, v, &error);
            g_clear_error(&error);
        }
    };
    trySetInt("Width", m_width);
    trySetInt("Height", m_height);
    trySetInt("OffsetX", 0);
    trySetInt("OffsetY", 0);
    trySetInt("BinningHorizontal", 1);
    trySetInt("BinningVertical", 1);
    trySetInt("GevSCPSPacketSize", m_packetSize);
    // A camera's link time-out as it comes up.
    trySetInt("GevHeartbeatTimeout", 3000);
    // A camera streaming to a multicast group names it as its stream destination.
    trySetInt("GevSCDA", m_multicastIp);
    trySetInt("GevSCPHostPort", m_multicastPort);
    // The feature is read-only; its value node is not.
    if (m_transport == VESK_TL_GIGE)
        trySetInt("GevDeviceModeIsBigEndian_Val", m_bigEndian ? 1 : 0);
    if (arv_device_get_feature(m_arv, "PixelFormat")) {
        arv_device_set_integer_feature_value(m_arv, "PixelFormat", m_pixelFormat, &error);
        g_clear_error(&error);
    }
    if (arv_device_get_feature(m_arv, "AcquisitionFrameRate")) {
        arv_device_set_float_feature_value(m_arv, "AcquisitionFrameRate", m_frameRate, &error);
        g_clear_error(&error);
    }
    if (arv_device_get_feature(m_arv, "ExposureTime")) {
        arv_device_set_float_feature_value(m_arv, "ExposureTime", 5000, &error);
        g_clear_error(&error);
    }
    // Per-entry tables start neutral: white balance 1.0 (1024), an identity
    // colour matrix and a straight LUT. Written as memory, not node by node.
    auto tableBase = [&](const char* name) -> long long {
        ArvGcNode* node = arv_device_get_feature(m_arv, (std::string(name) + "_Reg").c_str());
        if (!node || !ARV_IS_GC_REGISTER(node))
            return -1;
        long long a = arv_gc_register_get_address(ARV_GC_REGISTER(node), &error);
        g_clear_error(&error);
        return a;
    };
    // Stores 32-bit words with the highest byte first, whatever the host's own order: 1024 is
    // written as 00 00 04 00.
    auto writeTable = [&](long long base, const std::vector<uint32_t>& values) {
        std::vector<uint8_t> be(values.size() * 4);
        for (size_t i = 0; i < values.size(); ++i) {
            be[i * 4] = uint8_t(values[i] >> 24);
            be[i * 4 + 1] = uint8_t(values[i] >> 16);
            be[i * 4 + 2] = uint8_t(values[i] >> 8);
            be[i * 4 + 3] = uint8_t(values[i]);
        }
        arv_fake_camera_write_memory(m_camera, guint32(base), guint32(be.size()), be.data());
    };
    if (m_camera) {
        long long base = tableBase("BalanceRatio");
        // One value for each of the three selector entries, 1024 standing for a gain of 1.0.
        if (base >= 0)
            writeTable(base - 4 * intValue("BalanceRatioSelector", 0), { 1024, 1024, 1024 });
        base = tableBase("LUTValue");
        if (base >= 0) {
            // Straight over the model's own extents: the last index holds the
            // largest value.
            auto nodeMax = [&](const char* name, long long fallback) {
                ArvGcNode* node = arv_device_get_feature(m_arv, name);
                if (!node || !ARV_IS_GC_INTEGER(node))
                    return fallback;
                const long long v = arv_gc_integer_get_max(ARV_GC_INTEGER(node), &error);
                g_clear_error(&error);
                return v;
            };
            // A maximum of 4095 gives 4096 entries. The clamp bounds the table at 65536 entries,
            // since the size comes from the description and decides an allocation.
            const long long indices = std::clamp(nodeMax("LUTIndex", 4095), 0LL, 65535LL) + 1;
            const long long top = std::max(nodeMax("LUTValue", 4095), 0LL) + 1;
            std::vector<uint32_t> lut(static_cast<size_t>(indices));
            for (long long i = 0; i < indices; ++i)
                lut[size_t(i)] = uint32_t(i * top / indices);
            writeTable(base - 4 * intValue("LUTIndex", 0), lut);
        }
        base = tableBase("ColorTransformationValue");
        if (base >= 0) {
            std::vector<uint32_t> matrix(9);
            for (int i = 0; i < 9; ++i) {
                // In a 3 x 3 matrix stored row by row, the indices 0, 4 and 8 are the diagonal.
                // The table holds float bit patterns, so 1.0 is copied as 0x3F800000 and not
                // converted to the integer 1.
                float v = (i % 4 == 0) ? 1.0f : 0.0f;
                std::memcpy(&matrix[i], &v, 4);
            }
            writeTable(base - 4 * intValue("ColorTransformationValueSelector", 0), matrix);
        }
        // A thermal camera's per-region and per-rule values start inside
        // their ranges: an emissivity of 0 or a recovery below its minimum
        // is nothing a camera ships with.
        struct FloatTable {
            const char* name;
            const char* selector;
            int entries;
            float value;
        };
        for (const FloatTable& t : { FloatTable { "TempRegionEmissivity", "TempRegionSelector", 22, 0.95f },
                 FloatTable { "TempRegionTargetDistance", "TempRegionSelector", 22, 2.0f },
                 FloatTable { "TempRegionAlarmRecoveryABSValue", "TempRegionAlarmRuleSelector", 22, 1.0f },
                 FloatTable { "TempRegionAlarmReferenceValue", "TempRegionAlarmRuleSelector", 22, 60.0f },
                 FloatTable {
                     "MultiRegionAlarmRuleReferenceValue", "MultiRegionAlarmRuleSelector", 4, 10.0f } }) {
            base = tableBase(t.name);
            if (base < 0)
                continue;
            uint32_t bits = 0;
            std::memcpy(&bits, &t.value, 4);
            // Each entry gets the same start value, as float bits, for all selector entries at
            // once; writing through the nodes would need one selector change per entry.
            writeTable(base - 4 * intValue(t.selector, 0), std::vector<uint32_t>(size_t(t.entries), bits));
        }
    }
    // A thermal camera ships with regions of its own, which its nodes hold.
    if (m_thermal && m_thermalStartRegions)
        SimThermal::seedRegions(m_arv, m_width, m_height);
    // Extra start values of the configuration, as text: integers, floats
    // or enumeration entry names.
    for (const auto& kv : m_init) {
        // Names the description lacks are skipped silently, so one set of Init keys can serve
        // different models.
        ArvGcNode* node = arv_device_get_feature(m_arv, kv.first.c_str());
        if (!node)
            continue;
        if (ARV_IS_GC_ENUMERATION(node))
            arv_gc_enumeration_set_string_value(ARV_GC_ENUMERATION(node), kv.second.c_str(), &error);
        else if (ARV_IS_GC_FLOAT(node))
            arv_gc_float_set_value(ARV_GC_FLOAT(node), std::strtod(kv.second.c_str(), nullptr), &error);
        else if (ARV_IS_GC_INTEGER(node))
            arv_gc_integer_set_value(ARV_GC_INTEGER(node), SimIni::parseInteger(kv.second), &error);
        else if (ARV_IS_GC_STRING(node))
            arv_gc_string_set_value(ARV_GC_STRING(node), kv.second.c_str(), &error);
        // A refused start value keeps what the node had before, and the next one must start
        // without a pending error.
        g_clear_error(&error);
    }
    m_frameSpecSelector = unsigned(intValue("FrameSpecInfo_Reg", 0x1FF));
    refreshTrigger();
    // Set 0 is the snapshot loadUserSet falls back to, so it has to be taken after every start
    // value is in place.
    m_userSets[0] = writableValues();
    if (m_thermal) {
        // The regions are published from the start, but m_thermalLoaded stays unset, so
        // thermalRegions() still reports that no load has been made.
        std::vector<VESKSIM_THERMAL_REGION> start = SimThermal::readRegions(m_arv);
        std::lock_guard<std::mutex> lock(m_thermalMutex);
        m_thermalRegions = std::move(start);
    }
}

// Takes a snapshot of the features that are readable and writable right now, as text that
// applyValues can write back. Names come from the XML by pattern, limited to nodes with the
// standard name space. A feature that is locked at this moment counts as read-only and is left
// out. Without a node map the result is empty.
SimDevice::FeatureValues SimDevice::writableValues()
{
    std::lock_guard<std::recursive_mutex> lock(m_nodeMutex);
    FeatureValues values;
    if (!m_arv)
        return values;
    // The features the description declares, in its order: a later value
    // may depend on an earlier one (a selector before what it selects).
    static const std::regex feature("<(Integer|Float|Enumeration|Boolean|StringReg|String) Name=\"([^\"]+)\" "
                                    "NameSpace=\"Standard\"");
    GError* error = nullptr;
    for (std::sregex_iterator it(m_xml.begin(), m_xml.end(), feature), e; it != e; ++it) {
        const std::string name = (*it)[2];
        // The user-set nodes steer the sets; the user name is the device's own.
        if (name.rfind("UserSet", 0) == 0 || name == "DeviceUserID")
            continue;
        ArvGcNode* n = nullptr;
        if (accessMode(name.c_str(), &n) != VESK_AM_RW || !n)
            continue;
        std::string value;
        if (ARV_IS_GC_ENUMERATION(n)) {
            const char* s = arv_gc_enumeration_get_string_value(ARV_GC_ENUMERATION(n), &error);
            value = s ? s : "";
        } else if (ARV_IS_GC_BOOLEAN(n)) {
            value = arv_gc_boolean_get_value(ARV_GC_BOOLEAN(n), &error) ? "1" : "0";
        } else if (ARV_IS_GC_INTEGER(n)) {
            value = std::to_string(arv_gc_integer_get_value(ARV_GC_INTEGER(n), &error));
        } else if (ARV_IS_GC_FLOAT(n)) {
            char buf[64];
            // Nine significant digits are enough to bring a 32-bit float back exactly.
            std::snprintf(buf, sizeof buf, "%.9g", arv_gc_float_get_value(ARV_GC_FLOAT(n), &error));
            value = buf;
        } else if (ARV_IS_GC_STRING(n)) {
            const char* s = arv_gc_string_get_value(ARV_GC_STRING(n), &error);
            value = s ? s : "";
        } else {
            continue;
        }
        // A feature that cannot be read is left out of the snapshot instead of being saved with a
        // made-up value.
        if (error) {
            g_clear_error(&error);
            continue;
        }
        values.emplace_back(name, value);
    }
    return values;
}

// Writes a snapshot back in its order, so selectors come before what they select. The list is
// taken by value because each round replaces it with the writes that failed.
void SimDevice::applyValues(FeatureValues values)
{
    std::lock_guard<std::recursive_mutex> lock(m_nodeMutex);
    // Two rounds: a value may be refused until one written after it is back.
    for (int round = 0; round < 2 && !values.empty(); ++round) {
        FeatureValues failed;
        for (auto& kv : values) {
            ArvGcNode* n = nullptr;
            // Access is looked up again at every turn, since a value written just before may have
            // locked or released this feature. Only writes that returned an error are tried again
            // in the second round.
            if (accessMode(kv.first.c_str(), &n) != VESK_AM_RW || !n)
                continue;
            GError* error = nullptr;
            if (ARV_IS_GC_ENUMERATION(n))
                arv_gc_enumeration_set_string_value(ARV_GC_ENUMERATION(n), kv.second.c_str(), &error);
            else if (ARV_IS_GC_BOOLEAN(n))
                arv_gc_boolean_set_value(ARV_GC_BOOLEAN(n), kv.second == "1", &error);
            else if (ARV_IS_GC_INTEGER(n))
                arv_gc_integer_set_value(ARV_GC_INTEGER(n), SimIni::parseInteger(kv.second), &error);
            else if (ARV_IS_GC_FLOAT(n))
                arv_gc_float_set_value(ARV_GC_FLOAT(n), std::strtod(kv.second.c_str(), nullptr), &error);
            else if (ARV_IS_GC_STRING(n))
                arv_gc_string_set_value(ARV_GC_STRING(n), kv.second.c_str(), &error);
            if (error) {
                g_clear_error(&error);
                failed.push_back(kv);
            }
        }
        // The failures become the input of the next round; after the second one what is left is
        // dropped, and the features concerned keep their current values.
        values.swap(failed);
    }
}

// Replaces an earlier save under the same number. User sets live in memory, for the lifetime of
// the device object.
void SimDevice::saveUserSet(int64_t set)
{
    std::lock_guard<std::recursive_mutex> lock(m_nodeMutex);
    m_userSets[set] = writableValues();
}

// Applies the set, records its number, then restarts the load status and re-derives the trigger
// state. The node mutex is held over all of it, so no other thread sees nodes of two sets mixed
// through the locked accessors.
void SimDevice::loadUserSet(int64_t set)
{
    std::lock_guard<std::recursive_mutex> lock(m_nodeMutex);
    auto it = m_userSets.find(set);
    // A set never saved holds the start values.
    applyValues(it != m_userSets.end() ? it->second : m_userSets[0]);
    if (m_arv && arv_device_get_feature(m_arv, "UserSetCurrent_Val")) {
        GError* error = nullptr;
        arv_device_set_integer_feature_value(m_arv, "UserSetCurrent_Val", set, &error);
        g_clear_error(&error);
    }
    // From here nextLoadStatus() plays the configured states again from the first one.
    m_loadStatusPos = 0;
    // The set may have changed trigger mode or source, and the cached flag does not follow node
    // writes by itself.
    refreshTrigger();
}

// Returns the present state and moves on by one, staying at the last. With "Busy,Ready" a load is
// followed by "Busy" and then "Ready" on every further read. Without configured states a load is
// finished at once.
std::string SimDevice::nextLoadStatus()
{
    if (m_loadStatus.empty())
        return "Ready";
    size_t pos = m_loadStatusPos.load();
    // Readers may come from several threads without a lock. The exchange moves the position only
    // if it is still the one just read; on failure pos is reloaded, so no state is skipped and the
    // index cannot pass the last entry.
    while (pos + 1 < m_loadStatus.size() && !m_loadStatusPos.compare_exchange_weak(pos, pos + 1)) { }
    return m_loadStatus[std::min(pos, m_loadStatus.size() - 1)];
}

// Caches whether frames wait for a software trigger, so that the flag can be read without touching
// nodes. Must be called after the trigger nodes change. Returns true only when the flag really
// changed, which the exchange finds out in one step.
bool SimDevice::refreshTrigger()
{
    std::lock_guard<std::recursive_mutex> lock(m_nodeMutex);
    // Frame start on a software trigger: mode On (1), source Software (1).
    const bool on = intValue("TriggerMode", 0) == 1 && intValue("TriggerSource", 0) == 1;
    return m_softwareTrigger.exchange(on) != on;
}

// Any non-zero lock value locks. A lock node that is absent or unreadable counts as open, through
// the fallback 0.
bool SimDevice::locked(const std::string& name)
{
    auto it = m_locks.find(name);
    if (it == m_locks.end())
        return false;
    return intValue(it->second.c_str(), 0) != 0;
}

// Decides the access of a feature in order: missing node or map (-1), the mode imposed by the
// configuration, not implemented, not available, and finally Aravis's mode narrowed by the
// declarations of the value chain and by locks. When out is given it receives the node whenever
// one exists, even if the access is refused, and null otherwise.
int SimDevice::accessMode(const char* name, ArvGcNode** out)
{
    std::lock_guard<std::recursive_mutex> lock(m_nodeMutex);
    if (out)
        *out = nullptr;
    if (!m_arv)
        return -1;
    ArvGcNode* node = arv_device_get_feature(m_arv, name);
    if (!node)
        return -1;
    if (out)
        *out = node;
    auto imposed = m_accessModes.find(name);
    // An imposed mode wins over everything below, lock and availability included.
    if (imposed != m_accessModes.end())
        return imposed->second;
    if (!ARV_IS_GC_FEATURE_NODE(node))
        return VESK_AM_RO; // formulas without a node of their own
    ArvGcFeatureNode* f = ARV_GC_FEATURE_NODE(node);
    GError* error = nullptr;
    if (!arv_gc_feature_node_is_implemented(f, &error)) {
        g_clear_error(&error);
        return VESK_AM_NI;
    }
    if (!arv_gc_feature_node_is_available(f, &error)) {
        g_clear_error(&error);
        return VESK_AM_NA;
    }
    bool readable = false, writable = false;
    switch (arv_gc_feature_node_get_actual_access_mode(f)) {
    case ARV_GC_ACCESS_MODE_RO:
        readable = true;
        break;
    case ARV_GC_ACCESS_MODE_WO:
        writable = true;
        break;
    case ARV_GC_ACCESS_MODE_RW:
        readable = writable = true;
        break;
    default:
        return VESK_AM_Undefined;
    }
    // Declarations can only take rights away. Read-write in Aravis with an RO further down the
    // chain ends as read-only; an RO and a WO in one chain leave neither, which gives "not
    // available".
    const int declared = declaredAccess(name, node);
    readable = readable && (declared & kDeclaredRead);
    writable = writable && (declared & kDeclaredWrite);
    if (readable && writable)
        return locked(name) ? VESK_AM_RO : VESK_AM_RW;
    if (readable)
        return VESK_AM_RO;
    return writable ? VESK_AM_WO : VESK_AM_NA;
}

// Follows the chain of pValue links from the feature and intersects the access modes found on the
// way. The result is cached by name, which works because the description does not change after
// loading; whether a feature is locked does change and is therefore kept out of the cache. The
// caller must hold the node mutex, which also guards the cache.
int SimDevice::declaredAccess(const std::string& name, ArvGcNode* node)
{
    // Aravis takes an access mode only where the schema puts one (a
    // register's AccessMode, a feature's ImposedAccessMode over its pValue);
    // cameras' files declare them on any node of a value's chain, and a
    // camera honours each.
    auto known = m_declaredAccess.find(name);
    if (known != m_declaredAccess.end())
        return known->second;
    int access = kDeclaredRead | kDeclaredWrite;
    std::set<ArvGcNode*> visited;
    // A description may link nodes in a circle. The visited set ends the walk at the first
    // repeated node, and the depth limit bounds long chains.
    for (int depth = 0; node && depth < 32 && visited.insert(node).second; ++depth) {
        ArvGcNode* next = nullptr;
        for (ArvDomNode* c = arv_dom_node_get_first_child(ARV_DOM_NODE(node)); c;
             c = arv_dom_node_get_next_sibling(c)) {
            if (!ARV_IS_GC_PROPERTY_NODE(c))
                continue;
            ArvGcPropertyNode* property = ARV_GC_PROPERTY_NODE(c);
            const ArvGcPropertyNodeType type = arv_gc_property_node_get_node_type(property);
            if (type == ARV_GC_PROPERTY_NODE_TYPE_P_VALUE) {
                // Only the first pValue is followed, but the loop goes on, as an access mode may
                // stand after it among the children.
                if (!next)
                    next = arv_gc_property_node_get_linked_node(property);
                continue;
            }
            if (type != ARV_GC_PROPERTY_NODE_TYPE_ACCESS_MODE
                && type != ARV_GC_PROPERTY_NODE_TYPE_IMPOSED_ACCESS_MODE)
                continue;
            GError* error = nullptr;
            const char* text = arv_gc_property_node_get_string(property, &error);
            g_clear_error(&error);
            const std::string mode = text ? text : "";
            if (mode == "RO")
                access &= kDeclaredRead;
            else if (mode == "WO")
                access &= kDeclaredWrite;
        }
        node = next;
    }
    m_declaredAccess[name] = access;
    return access;
}

// Reads enumerations, booleans and integers as one number. The fallback covers a missing map, a
// missing node, other node kinds and read errors, so callers cannot tell those cases from a node
// that holds the fallback value.
long long SimDevice::intValue(const char* name, long long fallback)
{
    std::lock_guard<std::recursive_mutex> lock(m_nodeMutex);
    if (!m_arv)
        return fallback;
    ArvGcNode* node = arv_device_get_feature(m_arv, name);
    if (!node)
        return fallback;
    GError* error = nullptr;
    long long v = fallback;
    if (ARV_IS_GC_ENUMERATION(node))
        v = arv_gc_enumeration_get_int_value(ARV_GC_ENUMERATION(node), &error);
    else if (ARV_IS_GC_BOOLEAN(node))
        v = arv_gc_boolean_get_value(ARV_GC_BOOLEAN(node), &error);
    else if (ARV_IS_GC_INTEGER(node))
        v = arv_gc_integer_get_value(ARV_GC_INTEGER(node), &error);
    if (error) {
        g_clear_error(&error);
        return fallback;
    }
    return v;
}

// Reads the switch of one event, which sits behind a selector: the selector is moved to the event,
// the switch read and the old selection put back. The node mutex is held all the while, so others
// using these accessors do not see the moved selector. A description without the selector, or one
// that does not know the event, falls back to the switch as it stands.
bool SimDevice::eventNotificationOn(const std::string& event)
{
    std::lock_guard<std::recursive_mutex> lock(m_nodeMutex);
    ArvGcNode* selector = m_arv ? arv_device_get_feature(m_arv, "EventSelector") : nullptr;
    if (!selector || !ARV_IS_GC_ENUMERATION(selector))
        return intValue("EventNotification", 0) != 0;
    GError* error = nullptr;
    const gint64 keep = arv_gc_enumeration_get_int_value(ARV_GC_ENUMERATION(selector), &error);
    if (error) {
        g_clear_error(&error);
        return false;
    }
    arv_gc_enumeration_set_string_value(ARV_GC_ENUMERATION(selector), event.c_str(), &error);
    if (error) {
        g_clear_error(&error);
        return intValue("EventNotification", 0) != 0;
    }
    const bool on = intValue("EventNotification", 0) != 0;
    // Without this, asking for an event would change which event the program's next
    // "EventNotification" write applies to.
    arv_gc_enumeration_set_int_value(ARV_GC_ENUMERATION(selector), keep, &error);
    g_clear_error(&error);
    return on;
}

// Same fallback rules as intValue, for float nodes alone; an integer node gives the fallback and
// is not converted.
double SimDevice::floatValue(const char* name, double fallback)
{
    std::lock_guard<std::recursive_mutex> lock(m_nodeMutex);
    if (!m_arv)
        return fallback;
    ArvGcNode* node = arv_device_get_feature(m_arv, name);
    if (!node || !ARV_IS_GC_FLOAT(node))
        return fallback;
    GError* error = nullptr;
    double v = arv_gc_float_get_value(ARV_GC_FLOAT(node), &error);
    if (error) {
        g_clear_error(&error);
        return fallback;
    }
    return v;
}

// Serves a register read from one of three places: the fake camera's memory when the whole range
// lies inside it, the two CoaXPress registers for reads of exactly 4 bytes, else the page store.
// Addresses never written read as zero. The length limit of 0x4000000 (64 MiB) is checked first,
// so the sum of address and length cannot wrap around.
int SimDevice::readMemory(void* dst, uint64_t address, uint64_t length)
{
    if (!dst || length == 0 || length > 0x4000000)
        return VESK_ST_BAD_PARAMETER;
    if (address >= kMemoryLimit || address + length > kMemoryLimit)
        return VESK_ST_GIGE_ADDRESS;
    uint8_t* out = static_cast<uint8_t*>(dst);
    if (address + length <= ARV_FAKE_CAMERA_MEMORY_SIZE && m_camera) {
        return arv_fake_camera_read_memory(m_camera, guint32(address), guint32(length), out)
            ? VESK_OK
            : VESK_ST_GIGE_ADDRESS;
    }
    if (isCxp() && length == 4 && (address == kCxpPacketAddressRegister || address == kCxpStateRegister)) {
        uint32_t v = 0;
        if (address == kCxpPacketAddressRegister) {
            v = uint32_t(kCxpPacketAddress);
        } else {
            bool fail = false;
            // This read has a side effect: with a script, each read of the state register uses up
            // one entry.
            v = cxpState(&fail);
            if (fail)
                return VESK_ST_GIGE_NETWORK;
        }
        // Register values go out with the highest byte first, so the packet layout's opposite
        // order in cxpPacket does not apply here.
        uint8_t be[4] = { uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v) };
        std::memcpy(out, be, 4);
        return VESK_OK;
    }
    std::lock_guard<std::mutex> lock(m_memoryMutex);
    for (uint64_t i = 0; i < length;) {
        uint64_t a = address + i;
        // Pages are 0x1000 bytes, and a transfer is cut at their borders. Reading 0x20 bytes at
        // 0x1FF0 takes 0x10 bytes from page 0x1000 and 0x10 from page 0x2000.
        uint64_t page = a & ~0xFFFull;
        uint64_t off = a - page;
        uint64_t n = std::min<uint64_t>(length - i, 0x1000 - off);
        auto it = m_pages.find(page);
        if (it == m_pages.end())
            std::memset(out + i, 0, n);
        else
            std::memcpy(out + i, it->second.data() + off, n);
        i += n;
    }
    return VESK_OK;
}

// Mirrors readMemory, so a value written is read back from the same place. The exception is the
// CoaXPress packet address, whose writes are consumed as upgrade packets and not stored.
int SimDevice::writeMemory(const void* src, uint64_t address, uint64_t length)
{
    if (!src || length == 0 || length > 0x4000000)
        return VESK_ST_BAD_PARAMETER;
    if (address >= kMemoryLimit || address + length > kMemoryLimit)
        return VESK_ST_GIGE_ADDRESS;
    const uint8_t* in = static_cast<const uint8_t*>(src);
    if (address + length <= ARV_FAKE_CAMERA_MEMORY_SIZE && m_camera) {
        return arv_fake_camera_write_memory(m_camera, guint32(address), guint32(length), in)
            ? VESK_OK
            : VESK_ST_GIGE_WRITE;
    }
    if (isCxp()) {
        if (address == kCxpPacketAddressRegister || address == kCxpStateRegister)
            return VESK_ST_GIGE_WRITE; // read-only registers
        if (address == kCxpPacketAddress) {
            // The write succeeds even if the packet is rejected. As on the register interface it
            // imitates, the sender learns of the rejection by reading the state register.
            cxpPacket(in, size_t(length));
            return VESK_OK;
        }
    }
    std::lock_guard<std::mutex> lock(m_memoryMutex);
    for (uint64_t i = 0; i < length;) {
        uint64_t a = address + i;
        uint64_t page = a & ~0xFFFull;
        uint64_t off = a - page;
        uint64_t n = std::min<uint64_t>(length - i, 0x1000 - off);
        // Pages are created on the first write and zeroed, so the bytes around a small write read
        // the same as before.
        std::vector<uint8_t>& p = m_pages[page];
        if (p.empty())
            p.assign(0x1000, 0);
        std::memcpy(p.data() + off, in + i, n);
        i += n;
    }
    return VESK_OK;
}

// Since the name becomes part of a path in the store folder, it may hold no slash and not begin
// with a dot, which rules out "..", hidden files and subfolders. If the description lists files,
// the name must also be one of them.
bool SimDevice::validDeviceFileName(const char* name)
{
    if (!name || !*name || name[0] == '.')
        return false;
    for (const char* p = name; *p; ++p)
        if (!(std::isalnum((unsigned char)*p) || *p == '_' || *p == '-' || *p == '.'))
            return false;
    return m_files.empty() || std::find(m_files.begin(), m_files.end(), name) != m_files.end();
}

namespace {
// Copies in steps and publishes the progress after each, so another thread can watch through the
// two atomics; either may be null. The total is set first, so a watcher does not see progress
// against an older size. The step must be at least 1, or the loop would not advance. A size of 0
// succeeds without copying.
int copyStream(std::istream& in, std::ostream& out, int64_t size, std::atomic<int64_t>* done,
    std::atomic<int64_t>* total, unsigned step, unsigned stepMs)
{
    if (total)
        *total = size;
    if (done)
        *done = 0;
    std::vector<char> buf(step);
    int64_t copied = 0;
    while (copied < size) {
        int64_t n = std::min<int64_t>(step, size - copied);
        in.read(buf.data(), n);
        // A short read means the source shrank after its size was taken; the copy is then given
        // up.
        if (in.gcount() != n)
            return VESK_ST_UNKNOWN;
        out.write(buf.data(), n);
        if (!out)
            return VESK_ST_UNKNOWN;
        copied += n;
        if (done)
            *done = copied;
        if (stepMs)
            std::this_thread::sleep_for(std::chrono::milliseconds(stepMs));
    }
    return VESK_OK;
}
} // namespace

// Sends a local file into the device's store. The data goes to a ".part" file that is renamed at
// the end, so an interrupted transfer leaves the earlier version of the file as it was, and a
// reader finds either the old or the new content.
int SimDevice::fileWrite(
    const char* localPath, const char* deviceName, std::atomic<int64_t>* done, std::atomic<int64_t>* total)
{
    if (!localPath || !validDeviceFileName(deviceName))
        return VESK_ST_BAD_PARAMETER;
    std::ifstream in(localPath, std::ios::binary);
    if (!in)
        return VESK_ST_BAD_PARAMETER;
    in.seekg(0, std::ios::end);
    int64_t size = in.tellg();
    in.seekg(0);
    if (!makeFolders(m_storeFolder))
        return VESK_ST_NO_MEMORY;
    std::string target = m_storeFolder + "/" + deviceName;
    std::ofstream out(target + ".part", std::ios::binary | std::ios::trunc);
    if (!out)
        return VESK_ST_NO_MEMORY;
    int st = copyStream(in, out, size, done, total, s_fileStep, s_fileStepMs);
    // Closed before the rename, so that buffered bytes are in the file by the time it gets its
    // final name.
    out.close();
    if (st == VESK_OK && std::rename((target + ".part").c_str(), target.c_str()) != 0)
        st = VESK_ST_UNKNOWN;
    if (st != VESK_OK)
        std::remove((target + ".part").c_str());
    return st;
}

// The device file is opened first: if it does not exist, the local file is neither created nor
// truncated.
int SimDevice::fileRead(
    const char* localPath, const char* deviceName, std::atomic<int64_t>* done, std::atomic<int64_t>* total)
{
    if (!localPath || !validDeviceFileName(deviceName))
        return VESK_ST_BAD_PARAMETER;
    std::ifstream in(m_storeFolder + "/" + deviceName, std::ios::binary);
    if (!in)
        return VESK_ST_NO_DATA;
    in.seekg(0, std::ios::end);
    int64_t size = in.tellg();
    in.seekg(0);
    std::ofstream out(localPath, std::ios::binary | std::ios::trunc);
    if (!out)
        return VESK_ST_BAD_PARAMETER;
    return copyStream(in, out, size, done, total, s_fileStep, s_fileStepMs);
}

// Checks the firmware file, then starts the simulated upgrade by noting the time; no thread runs,
// and upgradeProgress works out the state when asked. The file is read before the lock is taken,
// so polls are not held up by disk access.
int SimDevice::startUpgrade(const char* path)
{
    if (!path)
        return VESK_ST_BAD_PARAMETER;
    bool ok = false;
    std::string content = readFile(path, &ok);
    if (!ok)
        return VESK_ST_BAD_PARAMETER;
    if (content.empty())
        return VESK_ST_UPG_FIRMWARE_MISMATCH;
    // A firmware file may name its model in a first line "VKFW:<model>".
    if (content.rfind("VKFW:", 0) == 0) {
        // For "VKFW:VK-Virtual" followed by a line break this gives "VK-Virtual". The line break
        // may be of either style, and a file that is nothing but the name is taken to its end.
        // Files without the marker fit every model.
        std::string model = content.substr(5, content.find_first_of("\r\n") - 5);
        if (model != m_model)
            return VESK_ST_UPG_FIRMWARE_MISMATCH;
    }
    std::lock_guard<std::mutex> lock(m_upgradeMutex);
    // A scripted upgrade starts its script over and is never busy: the
    // script alone says how it goes.
    m_upgradeScriptPos = 0;
    m_upgradeScriptServed = 0;
    // Busy until the running upgrade has reported 100 %.
    if (m_upgradeScript.empty() && m_upgrading && m_upgradePolls < 10
        && std::chrono::steady_clock::now() - m_upgradeStart < std::chrono::milliseconds(s_upgradeMs))
        return VESK_ST_UPG_BUSY;
    m_upgrading = true;
    m_upgradePolls = 0;
    m_upgradeStart = std::chrono::steady_clock::now();
    return VESK_OK;
}

// Gives 0 before the first upgrade. Without a script the percentage is the larger of elapsed time
// and ten per poll, and stays at 100 afterwards. The pointer must not be null, and it is left
// untouched when a scripted entry fails.
int SimDevice::upgradeProgress(unsigned* percent)
{
    std::lock_guard<std::mutex> lock(m_upgradeMutex);
    if (!m_upgrading) {
        *percent = 0;
        return VESK_OK;
    }
    if (!m_upgradeScript.empty()) {
        const UpgradeStep step = m_upgradeScript[m_upgradeScriptPos];
        // The entry is copied out before the position moves. For "37*2,100" the first two reads
        // give 37, the second one moves on, and all later reads give 100, since the last entry has
        // no successor.
        if (++m_upgradeScriptServed >= step.count && m_upgradeScriptPos + 1 < m_upgradeScript.size()) {
            ++m_upgradeScriptPos;
            m_upgradeScriptServed = 0;
        }
        if (step.fail)
            return VESK_ST_GIGE_NETWORK;
        *percent = step.percent;
        return VESK_OK;
    }
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - m_upgradeStart)
                       .count();
    // At least 1 ms, so that a duration of 0 does not divide by zero.
    unsigned total = std::max(1u, unsigned(s_upgradeMs));
    // Every poll moves it on too, so a slow poller still sees the steps.
    ++m_upgradePolls;
    long long byTime = elapsed * 100 / total;
    *percent = unsigned(std::min<long long>(100, std::max<long long>(byTime, 10ll * m_upgradePolls)));
    return VESK_OK;
}

// Parses into a local list and swaps it in at the end, so a malformed script returns false and
// leaves the earlier one in force. Empty entries are skipped, and a script without entries
// switches back to the timed upgrade.
bool SimDevice::setUpgradeScript(const std::string& script)
{
    std::vector<UpgradeStep> steps;
    for (const std::string& entry : SimIni::split(script, ',')) {
        if (entry.empty())
            continue;
        UpgradeStep step { false, 0, 1 };
        const size_t star = entry.find('*');
        const std::string value = entry.substr(0, star);
        if (star != std::string::npos) {
            char* end = nullptr;
            const char* digits = entry.c_str() + star + 1;
            const unsigned long count = std::strtoul(digits, &end, 10);
            // strtoul by itself accepts signs, leading blanks and missing digits, hence the
            // explicit look at the first character. "37*", "37*0" and "37*-1" are all refused.
            if (*digits < '0' || *digits > '9' || count == 0 || count > 0xFFFFFFFFul || *end != '\0')
                return false;
            step.count = unsigned(count);
        }
        if (value == "fail") {
            step.fail = true;
        } else {
            char* end = nullptr;
            const unsigned long percent = std::strtoul(value.c_str(), &end, 10);
            // Refuses an entry with a count but no value, such as "*5", and one with trailing
            // text, such as "37x".
            if (value.empty() || value[0] < '0' || value[0] > '9' || *end != '\0' || percent > 0xFFFFFFFFul)
                return false;
            step.percent = unsigned(percent);
        }
        steps.push_back(step);
    }
    std::lock_guard<std::mutex> lock(m_upgradeMutex);
    m_upgradeScript = std::move(steps);
    m_upgradeScriptPos = 0;
    m_upgradeScriptServed = 0;
    return true;
}

// Empty entries are removed, so an empty text leaves no script at all and cxpState goes back to
// reporting the received bytes. Reading restarts at the first entry.
void SimDevice::setCxpScript(const std::string& script)
{
    std::lock_guard<std::mutex> lock(m_cxpMutex);
    m_cxpScript = SimIni::split(script, ',');
    m_cxpScript.erase(std::remove(m_cxpScript.begin(), m_cxpScript.end(), std::string()), m_cxpScript.end());
    m_cxpScriptPos = 0;
}

// The checksum is worked out on demand over the contiguous bytes received so far, not over the
// zero-filled rest of the file buffer.
VESKSIM_CXP_INFO SimDevice::cxpInfo()
{
    std::lock_guard<std::mutex> lock(m_cxpMutex);
    VESKSIM_CXP_INFO info = m_cxp;
    info.nFileCrc = upgradeCrc(m_cxpFile.data(), std::min<size_t>(m_cxpFile.size(), m_cxp.nBytesReceived));
    return info;
}

// Takes one upgrade packet: a 20-byte header with the lowest byte first (kind, payload length,
// checksum, a zero word, file size, offset), then the payload. Packets must arrive in order
// without gaps; one at offset 0 starts a new upload at any time. A rejected packet is counted and
// sets an error that cxpState reports until a good packet at offset 0 clears it.
void SimDevice::cxpPacket(const uint8_t* data, size_t length)
{
    std::lock_guard<std::mutex> lock(m_cxpMutex);
    auto rd16 = [&](size_t o) { return uint32_t(data[o]) | (uint32_t(data[o + 1]) << 8); };
    auto rd32 = [&](size_t o) { return rd16(o) | (rd16(o + 2) << 16); };
    if (m_cxpPackets.size() < 100000)
        m_cxpPackets.emplace_back(data, data + length);
    if (length < 20) {
        ++m_cxp.nBadPackets;
        m_cxpError = 0x8009;
        return;
    }
    uint32_t kind = rd16(0), n = rd16(2), crc = rd32(4), zero = rd32(8), size = rd32(12), offset = rd32(16);
    // The 64-bit sum keeps a large offset from wrapping past the size test. A later packet must
    // repeat the file size of the first one, as the buffer was allocated for that size.
    bool headerOk = kind == 1 && n == length - 20 && zero == 0 && size > 0 && offset + uint64_t(n) <= size
        && (m_cxp.nFileSize == 0 || m_cxp.nFileSize == size || offset == 0);
    if (!headerOk || offset != m_cxp.nBytesReceived) {
        if (offset == 0 && headerOk) {
            // a new upload starts over
        } else {
            ++m_cxp.nBadPackets;
            m_cxpError = 0x8009;
            return;
        }
    }
    // Checked before anything is reset, so a damaged first packet does not wipe out an upload that
    // is already there.
    if (upgradeCrc(data + 20, n) != crc) {
        ++m_cxp.nBadPackets;
        m_cxpError = 0x8003;
        return;
    }
    if (offset == 0) {
        // The new first packet is already in the list, behind those of the earlier upload. It is
        // saved before the list is cleared, so that index 0 is again the first packet of the
        // current upload.
        std::vector<uint8_t> first = m_cxpPackets.back();
        m_cxpPackets.clear();
        m_cxpPackets.push_back(std::move(first));
        m_cxp = VESKSIM_CXP_INFO {};
        m_cxpFile.assign(size, 0);
        m_cxpError = 0;
        m_cxp.nFileSize = size;
    }
    // Stays inside the buffer: offset plus length was tested against the size, and for offsets
    // above 0 that size equals the one allocated at offset 0.
    std::memcpy(m_cxpFile.data() + offset, data + 20, n);
    m_cxp.nBytesReceived = offset + n;
    m_cxp.nLastPayload = n;
    m_cxp.nLastOffset = offset;
    ++m_cxp.nPackets;
}

bool SimDevice::cxpPacketAt(unsigned index, std::vector<uint8_t>* packet)
{
    std::lock_guard<std::mutex> lock(m_cxpMutex);
    if (index >= m_cxpPackets.size())
        return false;
    *packet = m_cxpPackets[index];
    return true;
}

// Value of the upgrade state register. A script comes first, then an error, then the progress. The
// error code sits in the upper half of the word: 0x8009 reads as 0x80090000.
uint32_t SimDevice::cxpState(bool* fail)
{
    std::lock_guard<std::mutex> lock(m_cxpMutex);
    *fail = false;
    if (!m_cxpScript.empty()) {
        // The position may reach the list's size after the last entry was served; the minimum then
        // keeps serving that last entry.
        const std::string& e = m_cxpScript[std::min(m_cxpScriptPos, m_cxpScript.size() - 1)];
        if (m_cxpScriptPos < m_cxpScript.size())
            ++m_cxpScriptPos;
        if (e == "fail") {
            *fail = true;
            return 0;
        }
        return uint32_t(SimIni::parseInteger(e, 0));
    }
    if (m_cxpError)
        return (m_cxpError << 16) | 0;
    if (m_cxp.nFileSize == 0)
        return 0;
    if (m_cxp.nBytesReceived >= m_cxp.nFileSize)
        return 100;
    // An incomplete file stops at 99 at the most, so 100 means that everything has arrived: 500 of
    // 1000 bytes give 49. The 64-bit product keeps files above some 43 MB from overflowing.
    return uint32_t(uint64_t(m_cxp.nBytesReceived) * 99 / m_cxp.nFileSize);
}

// False means there is no script and the caller should use its live counters. The last reading is
// never removed here, so a script once set stays in force until clearCounters().
bool SimDevice::nextCounters(VESKSIM_TRANSPORT_COUNTERS* out)
{
    std::lock_guard<std::mutex> lock(m_countersMutex);
    if (m_counters.empty())
        return false;
    *out = m_counters.front();
    if (m_counters.size() > 1)
        m_counters.pop_front();
    return true;
}

// Drops the oldest entry once the log is full, so index 0 in writeAt() is then no longer the first
// write since the log was cleared.
void SimDevice::noteWrite(const VESKSIM_NODE_WRITE& write)
{
    std::lock_guard<std::mutex> lock(m_writeMutex);
    if (m_writes.size() >= VESKSIM_WRITE_LOG_SIZE)
        m_writes.pop_front();
    m_writes.push_back(write);
}

size_t SimDevice::writeCount()
{
    std::lock_guard<std::mutex> lock(m_writeMutex);
    return m_writes.size();
}

// The bounds are checked under the same lock as the copy, since writes or a clear may come between
// a caller's writeCount() and this call. On false, out is untouched.
bool SimDevice::writeAt(size_t index, VESKSIM_NODE_WRITE* out)
{
    std::lock_guard<std::mutex> lock(m_writeMutex);
    if (index >= m_writes.size())
        return false;
    *out = m_writes[index];
    return true;
}

void SimDevice::clearWrites()
{
    std::lock_guard<std::mutex> lock(m_writeMutex);
    m_writes.clear();
}

// Replaces the list of the previous load as a whole, so an empty vector records a load without
// refusals. It shares the mutex of the write log.
void SimDevice::setFeatureLoadRefusals(std::vector<VESKSIM_NODE_WRITE> refusals)
{
    std::lock_guard<std::mutex> lock(m_writeMutex);
    m_loadRefusals = std::move(refusals);
}

size_t SimDevice::featureLoadRefusalCount()
{
    std::lock_guard<std::mutex> lock(m_writeMutex);
    return m_loadRefusals.size();
}

bool SimDevice::featureLoadRefusalAt(size_t index, VESKSIM_NODE_WRITE* out)
{
    std::lock_guard<std::mutex> lock(m_writeMutex);
    if (index >= m_loadRefusals.size())
        return false;
    *out = m_loadRefusals[index];
    return true;
}

// Takes the regions over from the nodes as they stand at this moment; later node changes have no
// effect until the next load.
void SimDevice::loadThermalRegions()
{
    std::vector<VESKSIM_THERMAL_REGION> regions;
    {
        std::lock_guard<std::recursive_mutex> lock(m_nodeMutex);
        // Read into a local under the node mutex alone, so that callers of thermalRegions() need
        // not wait while the nodes are read.
        regions = SimThermal::readRegions(m_arv);
    }
    std::lock_guard<std::mutex> lock(m_thermalMutex);
    m_thermalRegions = std::move(regions);
    m_thermalLoaded = true;
}

// Copies the regions in force and tells whether a load has been made. Before the first one it
// returns false, although out may hold the start regions. A null out asks for the flag alone.
bool SimDevice::thermalRegions(std::vector<VESKSIM_THERMAL_REGION>* out)
{
    std::lock_guard<std::mutex> lock(m_thermalMutex);
    if (out)
        *out = m_thermalRegions;
    return m_thermalLoaded;
}

void SimDevice::pushCounters(const VESKSIM_TRANSPORT_COUNTERS& counters)
{
    std::lock_guard<std::mutex> lock(m_countersMutex);
    m_counters.push_back(counters);
}

void SimDevice::clearCounters()
{
    std::lock_guard<std::mutex> lock(m_countersMutex);
    m_counters.clear();
}

// Takes exactly one rate bit, and one that the device offers. Clearing the lowest set bit leaves 0
// for a single bit: 4 & 3 is 0, while 6 & 5 is 4 and the combination is refused.
int SimDevice::setBaudrate(unsigned bit)
{
    if (m_transport != VESK_TL_CAMERALINK)
        return VESK_ST_UNSUPPORTED;
    if (bit == 0 || (bit & (bit - 1)) != 0 || (bit & m_baudrates) == 0)
        return VESK_ST_BAD_PARAMETER;
    m_baudrate = bit;
    return VESK_OK;
}

// Both keys must be equal and the masks must share at least one group: masks 0x3 and 0x6 meet in
// 0x2 and match. A device mask of 0 shares none, whatever the command asks for.
bool SimDevice::actionMatches(uint32_t deviceKey, uint32_t groupKey, uint32_t groupMask)
{
    return deviceKey == m_deviceKey && groupKey == m_groupKey && (groupMask & m_groupMask) != 0;
}

// Keeps the copies used by actionMatches in step with the nodes, so that a command can be matched
// without reading the node map. Other names are ignored, so a caller may pass every integer write.
void SimDevice::noteActionKey(const std::string& name, uint32_t value)
{
    if (name == "ActionDeviceKey")
        m_deviceKey = value;
    else if (name == "ActionGroupKey")
        m_groupKey = value;
    else if (name == "ActionGroupMask")
        m_groupMask = value;
}
