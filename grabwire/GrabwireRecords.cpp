// Status translation and the conversions between the SDK's records and the
// wrapper's own.

#include <grabwire/Grabwire.h>

#include <cstring>

namespace {

// Copies a device text into a zeroed field: never more than the source
// field's width (the SDK's GigE texts are only 16 to 48 bytes wide, and the
// bytes behind them are other fields), never past the first NUL, and always
// leaving a terminator in the destination.
template <size_t DstWidth, size_t SrcWidth> void copyText(char (&dst)[DstWidth], const char (&src)[SrcWidth])
{
    // Zeroing the whole field first supplies the terminator and wipes any longer text that stood
    // there before.
    std::memset(dst, 0, DstWidth);
    // A full 16-byte source without a NUL going into a 64-byte field copies 16 bytes; a 64-byte
    // source going into a 16-byte field copies at most 15, so the last byte stays zero.
    size_t limit = SrcWidth < DstWidth - 1 ? SrcWidth : DstWidth - 1;
    size_t n = 0;
    while (n < limit && src[n] != '\0')
        ++n;
    std::memcpy(dst, src, n);
}

// One run of consecutive SDK codes, both ends included, that maps to an equally long run of
// wrapper codes starting at firstLumo.
struct StatusRange {
    uint32_t firstSdk;
    uint32_t lastSdk;
    uint32_t firstLumo;
};

// 44 entries in all; 0x80000005 and 0x800000FF deliberately have none.
constexpr StatusRange kStatusRanges[] = {
    { 0x80000000, 0x80000004, 0x90006100 }, // general
    { 0x80000006, 0x8000000D, 0x90006105 },
    { 0x8000000E, 0x8000000E, 0x9000610E }, // encryption
    { 0x80000100, 0x80000108, 0x90006200 }, // GenICam
    { 0x800001FF, 0x800001FF, 0x900062FF },
    { 0x80000200, 0x80000206, 0x90006300 }, // GigE
    { 0x80000221, 0x80000221, 0x90006307 }, // IP conflict
    { 0x80000300, 0x80000305, 0x90006400 }, // USB
    { 0x800003FF, 0x800003FF, 0x900064FF },
    { 0x80000400, 0x80000403, 0x90006500 }, // upgrade
    { 0x800004FF, 0x800004FF, 0x900065FF },
};

} // namespace

// Translates through the distance from the start of the matching range: 0x80000203 lies 3 into the
// range at 0x80000200 and becomes 0x90006300 + 3 = 0x90006303. Codes in no range, 0x80000005 among
// them, become GRABWIRE_E_UNKNOWN_SDK, so a failure is never reported as 0.
unsigned int Grabwire::VeskError2Lumo(int sdkStatus)
{
    if (sdkStatus == 0)
        return 0;
    // SDK error codes have the top bit set and are negative as int; the unsigned form lets them be
    // compared with the table.
    uint32_t code = static_cast<uint32_t>(sdkStatus);
    for (const StatusRange& range : kStatusRanges) {
        if (code >= range.firstSdk && code <= range.lastSdk)
            return range.firstLumo + (code - range.firstSdk);
    }
    return GRABWIRE_E_UNKNOWN_SDK;
}

// The four listed types pass through unchanged, so this relies on both sides using the same
// numbers for them. Any other value, including several types combined into one, gives
// VESK_TL_UNKNOWN.
unsigned int Grabwire::LumoInterface2veskcc(unsigned int type)
{
    switch (type) {
    case LUMO_INTERFACE_GIGE:
    case LUMO_INTERFACE_IEEE1394:
    case LUMO_INTERFACE_USB3:
    case LUMO_INTERFACE_CAMERALINK:
        return type;
    default:
        return VESK_TL_UNKNOWN;
    }
}

// Converts an SDK device record so that LumoDevice2Veskcc can rebuild it later. Model name, device
// version and serial number go to fields common to all transports, the rest into the part for the
// transport. SDK values without a named field are kept in numbered slots, and both methods must
// agree on what each slot holds.
void Grabwire::VeskccDevice2Lumo(const VESK_CC_DEVICE_INFO* sdk, _LUMO_DEVICE_INFO_EX_* lumo)
{
    if (!sdk || !lumo)
        return;
    // Clearing comes first so that fields a transport does not fill read as zero or empty rather
    // than as leftovers of an earlier device.
    std::memset(lumo, 0, sizeof(*lumo));
    // The transport type decides which member of SpecialInfo is valid, so only that one may be
    // read.
    switch (sdk->nTLayerType) {
    case VESK_TL_GIGE: {
        const VESK_CC_GIGE_INFO& s = sdk->SpecialInfo.stGigEInfo;
        _LUMO_GIGE_DEVICE_INFO_& d = lumo->SpecialInfo.stGigEInfo;
        lumo->nTLayerType = LUMO_INTERFACE_GIGE;
        d.nMacAddrHigh = sdk->nMacHigh;
        d.nMacAddrLow = sdk->nMacLow;
        d.nGigeWord = s.nIpConfigOptions;
        d.nCurrentIpConfig = s.nIpConfigCurrent;
        d.nCurrentIp = s.nIpAddress;
        d.nCurrentSubNetMask = s.nSubnetMask;
        d.nDefaultGateWay = s.nGateway;
        copyText(d.chManufacturerName, s.chManufacturer);
        copyText(lumo->chModelName, s.chModelName);
        copyText(lumo->chDeviceVersion, s.chDeviceVersion);
        copyText(d.chGigeText, s.chManufacturerInfo);
        copyText(lumo->chSerialNumber, s.chSerialNumber);
        copyText(d.chUserDefinedName, s.chUserDefinedName);
        d.nNetExport = s.nHostInterfaceIp;
        // Words 0 to 3 are read back by position in LumoDevice2Veskcc; a change of order here must
        // be made there too.
        d.nSdkWords[0] = s.nOccupyingHostIp;
        d.nSdkWords[1] = s.nMulticastIp;
        d.nSdkWords[2] = s.nMulticastPort;
        d.nSdkWords[3] = s.nVirtualFlags;
        // A second copy of word 0 under its own name. The way back reads only the word, so
        // changing just this field does not reach the SDK.
        d.nOccupyHostIp = s.nOccupyingHostIp;
        break;
    }
    case VESK_TL_USB3: {
        const VESK_CC_USB3_INFO& s = sdk->SpecialInfo.stUsb3Info;
        _LUMO_USB3_DEVICE_INFO_& d = lumo->SpecialInfo.stUsb3VInfo;
        lumo->nTLayerType = LUMO_INTERFACE_USB3;
        // Endpoint order is control in, control out, stream, event, and the reverse conversion
        // depends on it.
        d.nByteValues[0] = s.nCtrlInEndpoint;
        d.nByteValues[1] = s.nCtrlOutEndpoint;
        d.nByteValues[2] = s.nStreamEndpoint;
        d.nByteValues[3] = s.nEventEndpoint;
        d.nShortValues[0] = s.nVendorId;
        d.nShortValues[1] = s.nProductId;
        d.nIntValue = s.nDeviceNumber;
        copyText(d.chDeviceGUID, s.chDeviceGUID);
        // The first carried text holds the family name and the second the vendor name; the
        // manufacturer has a field of its own.
        copyText(d.chCarriedText1, s.chFamilyName);
        copyText(lumo->chModelName, s.chModelName);
        copyText(d.chCarriedText2, s.chVendorName);
        copyText(lumo->chDeviceVersion, s.chDeviceVersion);
        copyText(d.chManufacturerName, s.chManufacturer);
        copyText(lumo->chSerialNumber, s.chSerialNumber);
        copyText(d.chUserDefinedName, s.chUserDefinedName);
        d.nCarriedValues[0] = s.nBcdUSB;
        d.nCarriedValues[1] = s.nDeviceAddress;
        // Unlike the GigE case, word 0 holds the occupied value here and word 1 the virtual flags.
        d.nSdkWords[0] = s.nOccupied;
        d.nSdkWords[1] = s.nVirtualFlags;
        break;
    }
    case VESK_TL_CAMERALINK: {
        const VESK_CC_CAMERALINK_INFO& s = sdk->SpecialInfo.stCamLInfo;
        _LUMO_CAMERALINK_DEVICE_INFO_& d = lumo->SpecialInfo.stCamLInfo;
        // This transport has only texts to carry: no number besides the type is copied in either
        // direction.
        lumo->nTLayerType = LUMO_INTERFACE_CAMERALINK;
        copyText(d.chPortId, s.chPortId);
        copyText(lumo->chModelName, s.chModelName);
        copyText(d.chCarriedText, s.chFamilyName);
        copyText(lumo->chDeviceVersion, s.chDeviceVersion);
        copyText(d.chManufacturerName, s.chManufacturer);
        copyText(lumo->chSerialNumber, s.chSerialNumber);
        break;
    }
    default:
        // Unknown transports (IEEE 1394 included) give an all-zero record.
        break;
    }
}

// The reverse of VeskccDevice2Lumo, reading every slot at the position that method wrote. The SDK
// record is not cleared here, so the caller must pass it zeroed or fields not written below keep
// old contents. Texts are cut to the narrower field on each trip, so one that was shortened on the
// way in does not come back whole.
void Grabwire::LumoDevice2Veskcc(const _LUMO_DEVICE_INFO_EX_* lumo, VESK_CC_DEVICE_INFO* sdk)
{
    if (!lumo || !sdk)
        return;
    switch (lumo->nTLayerType) {
    case LUMO_INTERFACE_GIGE: {
        const _LUMO_GIGE_DEVICE_INFO_& s = lumo->SpecialInfo.stGigEInfo;
        VESK_CC_GIGE_INFO& d = sdk->SpecialInfo.stGigEInfo;
        sdk->nTLayerType = VESK_TL_GIGE;
        sdk->nMacHigh = s.nMacAddrHigh;
        sdk->nMacLow = s.nMacAddrLow;
        d.nIpConfigOptions = s.nGigeWord;
        d.nIpConfigCurrent = s.nCurrentIpConfig;
        d.nIpAddress = s.nCurrentIp;
        d.nSubnetMask = s.nCurrentSubNetMask;
        d.nGateway = s.nDefaultGateWay;
        copyText(d.chManufacturer, s.chManufacturerName);
        copyText(d.chModelName, lumo->chModelName);
        copyText(d.chDeviceVersion, lumo->chDeviceVersion);
        copyText(d.chManufacturerInfo, s.chGigeText);
        copyText(d.chSerialNumber, lumo->chSerialNumber);
        copyText(d.chUserDefinedName, s.chUserDefinedName);
        d.nHostInterfaceIp = s.nNetExport;
        // Taken from the carried word, not from nOccupyHostIp.
        d.nOccupyingHostIp = s.nSdkWords[0];
        d.nMulticastIp = s.nSdkWords[1];
        d.nMulticastPort = s.nSdkWords[2];
        d.nVirtualFlags = s.nSdkWords[3];
        break;
    }
    case LUMO_INTERFACE_USB3: {
        const _LUMO_USB3_DEVICE_INFO_& s = lumo->SpecialInfo.stUsb3VInfo;
        VESK_CC_USB3_INFO& d = sdk->SpecialInfo.stUsb3Info;
        sdk->nTLayerType = VESK_TL_USB3;
        d.nCtrlInEndpoint = s.nByteValues[0];
        d.nCtrlOutEndpoint = s.nByteValues[1];
        d.nStreamEndpoint = s.nByteValues[2];
        d.nEventEndpoint = s.nByteValues[3];
        d.nVendorId = s.nShortValues[0];
        d.nProductId = s.nShortValues[1];
        d.nDeviceNumber = s.nIntValue;
        copyText(d.chDeviceGUID, s.chDeviceGUID);
        // Carried texts 1 and 2 return to the family and vendor names; swapping them would go
        // unnoticed by the compiler.
        copyText(d.chFamilyName, s.chCarriedText1);
        copyText(d.chModelName, lumo->chModelName);
        copyText(d.chVendorName, s.chCarriedText2);
        copyText(d.chDeviceVersion, lumo->chDeviceVersion);
        copyText(d.chManufacturer, s.chManufacturerName);
        copyText(d.chSerialNumber, lumo->chSerialNumber);
        copyText(d.chUserDefinedName, s.chUserDefinedName);
        d.nBcdUSB = s.nCarriedValues[0];
        d.nDeviceAddress = s.nCarriedValues[1];
        d.nOccupied = s.nSdkWords[0];
        d.nVirtualFlags = s.nSdkWords[1];
        break;
    }
    case LUMO_INTERFACE_CAMERALINK: {
        const _LUMO_CAMERALINK_DEVICE_INFO_& s = lumo->SpecialInfo.stCamLInfo;
        VESK_CC_CAMERALINK_INFO& d = sdk->SpecialInfo.stCamLInfo;
        sdk->nTLayerType = VESK_TL_CAMERALINK;
        copyText(d.chPortId, s.chPortId);
        copyText(d.chModelName, lumo->chModelName);
        copyText(d.chFamilyName, s.chCarriedText);
        copyText(d.chDeviceVersion, lumo->chDeviceVersion);
        copyText(d.chManufacturer, s.chManufacturerName);
        copyText(d.chSerialNumber, lumo->chSerialNumber);
        break;
    }
    default:
        // GenTL devices go through their own record; the SDK record stays
        // as the caller zeroed it.
        break;
    }
}

// GenTL devices have an SDK record of their own and are marked LUMO_INTERFACE_GENTL, a type
// LumoDevice2Veskcc does not handle; LumoDevice2Gentl is the way back.
void Grabwire::VeskccGentlDevinfo2LumoDevice(const VESK_CC_GENTL_DEV_INFO* sdk, _LUMO_DEVICE_INFO_EX_* lumo)
{
    if (!sdk || !lumo)
        return;
    std::memset(lumo, 0, sizeof(*lumo));
    _LUMO_GENTL_DEVICE_INFO_& d = lumo->SpecialInfo.stGenTLInfo;
    lumo->nTLayerType = LUMO_INTERFACE_GENTL;
    copyText(d.chInterfaceId, sdk->chInterfaceID);
    copyText(d.chDeviceId, sdk->chDeviceID);
    // GenTL's vendor name fills the manufacturer field, whereas the USB conversion keeps vendor
    // and manufacturer apart.
    copyText(d.chManufacturerName, sdk->chVendorName);
    copyText(lumo->chModelName, sdk->chModelName);
    copyText(d.chTLType, sdk->chTLType);
    copyText(d.chDisplayName, sdk->chDisplayName);
    copyText(d.chUserDefinedName, sdk->chUserDefinedName);
    copyText(lumo->chSerialNumber, sdk->chSerialNumber);
    copyText(lumo->chDeviceVersion, sdk->chDeviceVersion);
    // Keeps the CTI index, which LumoDevice2Gentl needs to restore the SDK record.
    d.nCarried = sdk->nCtiIndex;
}

// The type is not checked, so the caller must make sure the record is a GenTL one; otherwise the
// data of another transport would be read as GenTL texts. SDK fields not listed here keep the
// values they had.
void Grabwire::LumoDevice2Gentl(const _LUMO_DEVICE_INFO_EX_* lumo, VESK_CC_GENTL_DEV_INFO* sdk)
{
    if (!lumo || !sdk)
        return;
    const _LUMO_GENTL_DEVICE_INFO_& s = lumo->SpecialInfo.stGenTLInfo;
    copyText(sdk->chInterfaceID, s.chInterfaceId);
    copyText(sdk->chDeviceID, s.chDeviceId);
    copyText(sdk->chVendorName, s.chManufacturerName);
    copyText(sdk->chModelName, lumo->chModelName);
    copyText(sdk->chTLType, s.chTLType);
    copyText(sdk->chDisplayName, s.chDisplayName);
    copyText(sdk->chUserDefinedName, s.chUserDefinedName);
    copyText(sdk->chSerialNumber, lumo->chSerialNumber);
    copyText(sdk->chDeviceVersion, lumo->chDeviceVersion);
    sdk->nCtiIndex = s.nCarried;
}

// Needs no clearing step up front: copyText zeroes each text field in full, and both numbers are
// assigned.
void Grabwire::VeskccGentlInfo2Lumo(const VESK_CC_GENTL_IF_INFO* sdk, _LUMO_GENTL_IF_INFO_* lumo)
{
    if (!sdk || !lumo)
        return;
    copyText(lumo->chInterfaceID, sdk->chInterfaceID);
    // The transport layer type travels in chCarriedText, and LumoGentlInfo2Veskcc reads it back
    // from there.
    copyText(lumo->chCarriedText, sdk->chTLType);
    copyText(lumo->chDisplayName, sdk->chDisplayName);
    lumo->nCarried = sdk->nCtiIndex;
    lumo->nCleared = 0;
}

// Restores the three texts and the CTI index; nCleared has no counterpart in the SDK record and is
// dropped.
void Grabwire::LumoGentlInfo2Veskcc(const _LUMO_GENTL_IF_INFO_* lumo, VESK_CC_GENTL_IF_INFO* sdk)
{
    if (!lumo || !sdk)
        return;
    copyText(sdk->chInterfaceID, lumo->chInterfaceID);
    copyText(sdk->chTLType, lumo->chCarriedText);
    copyText(sdk->chDisplayName, lumo->chDisplayName);
    sdk->nCtiIndex = lumo->nCarried;
}

// Fills every listed field anew on each call, which matters because GetFrameInfo passes in
// recycled blocks that still hold an earlier frame.
void Grabwire::FrameOut2FrameInfo(const void* frameOut, _LUMO_FRAME_INFO_* info)
{
    if (!frameOut || !info)
        return;
    const auto* f = static_cast<const VESK_CC_FRAME_OUT*>(frameOut);
    // The extended size counts only if both parts are set, so the two sources are never mixed:
    // 2448 x 2048 with an extended size of 5000 x 0 stays 2448 x 2048.
    bool extended = f->nExtendWidth != 0 && f->nExtendHeight != 0;
    info->nWidth = extended ? f->nExtendWidth : f->nWidth;
    info->nHeight = extended ? f->nExtendHeight : f->nHeight;
    info->nPixelType = f->enPixelType;
    info->nFrameNum = f->nFrameNum;
    info->nDevTimeStampHigh = f->nDevTimeStampHigh;
    info->nDevTimeStampLow = f->nDevTimeStampLow;
    info->reserved1 = 0;
    info->nHostTimeStamp = f->nHostTimeStamp;
    info->nLostPacket = f->nLostPacket;
    info->nFrameLen = f->nFrameLen;
    info->nImageBufSlot = 0;
    // Only the address is taken. It points into the SDK's buffer, which FreeFrameInfo hands back.
    info->pImageBuf = f->pBufAddr;
}

// The block copy moves 13 words of 4 bytes, 52 in all, from nSecondCount onwards to nTimeStamp1
// onwards. Both records must therefore keep those 13 fields adjacent and in the same order; a
// field added or moved in one of them would shift values without a compile error.
void Grabwire::FrameOut2WaterMarkInfo(const void* frameOut, _LUMO_WATERMARK_INFO_* info)
{
    if (!frameOut || !info)
        return;
    const auto* f = static_cast<const VESK_CC_FRAME_OUT*>(frameOut);
    // Bit for bit: gain and exposure are floats in the SDK record.
    std::memcpy(&info->nTimeStamp1, &f->nSecondCount, 13 * sizeof(uint32_t));
    // The fields from here on lie outside the copied run and are assigned one by one.
    info->nOffsetX = f->nOffsetX;
    info->nOffsetY = f->nOffsetY;
    info->nRoiWidth = f->nChunkWidth;
    info->nRoiHeight = f->nChunkHeight;
    info->nCarried = f->nChunkNum;
    info->nCarriedSlot = f->pChunkList_slot;
}
