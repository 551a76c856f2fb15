<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>QIntegerParamSetCtrl</name>
    <message>
        <source>Range:%1 to %2</source>
        <translation>范围：%1 到 %2</translation>
    </message>
</context>
<context>
    <name>QPropertyLineEdit</name>
    <message>
        <source>Length Limit: %1</source>
        <translation>长度限制：%1</translation>
    </message>
    <message>
        <source>Range: %1 to %2</source>
        <translation>范围：%1 到 %2</translation>
    </message>
</context>
<context>
    <name>VeskFeatureDrawWidget</name>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>ReDraw</source>
        <translation>重绘</translation>
    </message>
</context>
<context>
    <name>VeskFeatureTree</name>
    <message>
        <source>Failed to set the feature value.</source>
        <translation>设置属性值失败。</translation>
    </message>
    <message>
        <source>Node &apos;%1&apos;:failed to save value &apos;%2&apos;. %3</source>
        <translation>节点“%1”：保存值“%2”失败。%3</translation>
    </message>
    <message>
        <source>Node &apos;%1&apos;: Failed to execute Node. %2</source>
        <translation>节点“%1”：执行节点失败。%2</translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Recommended value: %1</source>
        <translation>推荐值：%1</translation>
    </message>
    <message>
        <source>The camera is about to reboot. Reconnect the
camera later.</source>
        <translation>相机即将重启，请稍后
重新连接相机。</translation>
    </message>
    <message>
        <source>Add to Favorites</source>
        <translation>添加到收藏夹</translation>
    </message>
    <message>
        <source>Error Code: 0x</source>
        <translation>错误码：0x</translation>
    </message>
    <message>
        <source>Failed to load features,</source>
        <translation>加载属性失败，</translation>
    </message>
    <message>
        <source>Failed to load features.</source>
        <translation>加载属性失败。</translation>
    </message>
    <message>
        <source>Failed to save features.</source>
        <translation>保存属性失败。</translation>
    </message>
    <message>
        <source>Feature Stream</source>
        <translation>属性文件</translation>
    </message>
    <message>
        <source>Load Features</source>
        <translation>加载属性</translation>
    </message>
    <message>
        <source>Loading Features...</source>
        <translation>正在加载属性...</translation>
    </message>
    <message>
        <source>Loading features completed.</source>
        <translation>加载属性完成。</translation>
    </message>
    <message>
        <source>Parsing file...</source>
        <translation>正在解析文件...</translation>
    </message>
    <message>
        <source>Remove All</source>
        <translation>全部移除</translation>
    </message>
    <message>
        <source>Remove from Favorites</source>
        <translation>从收藏夹移除</translation>
    </message>
    <message>
        <source>Save Features</source>
        <translation>保存属性</translation>
    </message>
    <message>
        <source>Save features succeed.</source>
        <translation>保存属性成功。</translation>
    </message>
    <message>
        <source>Saving Features...</source>
        <translation>正在保存属性...</translation>
    </message>
    <message>
        <source>The file version is different with application.</source>
        <translation>文件版本与应用程序不一致。</translation>
    </message>
    <message>
        <source>Thread is running.</source>
        <translation>线程正在运行。</translation>
    </message>
    <message>
        <source>file error.</source>
        <translation>文件错误。</translation>
    </message>
    <message>
        <source>incompatible.</source>
        <translation>不兼容。</translation>
    </message>
    <message>
        <source>no device.</source>
        <translation>无设备。</translation>
    </message>
    <message>
        <source>param error.</source>
        <translation>参数错误。</translation>
    </message>
    <message>
        <source>xml error.</source>
        <translation>XML 错误。</translation>
    </message>
    <message>
        <source>Feature Description</source>
        <translation>属性描述</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>Setting features...</source>
        <translation>正在设置属性...</translation>
    </message>
    <message>
        <source>Updating features...</source>
        <translation>正在更新属性...</translation>
    </message>
</context>
<context>
    <name>VeskPropertySpinBox</name>
    <message>
        <source>Min:%1; Max:%2; Step Value:%3</source>
        <translation>最小值：%1；最大值：%2；步长：%3</translation>
    </message>
</context>
</TS>
