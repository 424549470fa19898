<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>ReadROMThread</name>
    <message>
        <source>Can not found WSC Driver.</source>
        <translation>找不到 WSC 读卡器。</translation>
    </message>
    <message>
        <source>Initialize device error.</source>
        <translation>设备初始化错误。</translation>
    </message>
    <message>
        <source>Start dumping,please wait</source>
        <translation>开始导出，请稍候</translation>
    </message>
    <message>
        <source>Can not create file.</source>
        <translation>无法创建文件。</translation>
    </message>
    <message>
        <source>Device no response.</source>
        <translation>设备无响应。</translation>
    </message>
    <message>
        <source>Can not write file.</source>
        <translation>无法写入文件。</translation>
    </message>
    <message>
        <source>Dump finished, time : </source>
        <translation>导出完成，用时：</translation>
    </message>
    <message>
        <source>S</source>
        <translation>秒</translation>
    </message>
</context>
<context>
    <name>ReadRamThread</name>
    <message>
        <source>Error save size.</source>
        <translation>存档容量错误。</translation>
    </message>
    <message>
        <source>Not support.</source>
        <translation>不支持该存档类型。</translation>
    </message>
    <message>
        <source>Can not found WSC Driver.</source>
        <translation>找不到 WSC 读卡器。</translation>
    </message>
    <message>
        <source>Initialize device error.</source>
        <translation>设备初始化错误。</translation>
    </message>
    <message>
        <source>Start reading,please wait</source>
        <translation>开始读取，请稍候</translation>
    </message>
    <message>
        <source>Can not create file.</source>
        <translation>无法创建文件。</translation>
    </message>
    <message>
        <source>Device no response.</source>
        <translation>设备无响应。</translation>
    </message>
    <message>
        <source>Can not write file.</source>
        <translation>无法写入文件。</translation>
    </message>
    <message>
        <source>Read finished, time : </source>
        <translation>读取完成，用时：</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>毫秒</translation>
    </message>
</context>
<context>
    <name>SettingWSC</name>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>ROM SIZE:</source>
        <translation>ROM 容量：</translation>
    </message>
    <message>
        <source>RAM TYPE:</source>
        <translation>RAM 类型：</translation>
    </message>
    <message>
        <source>RAM SIZE:</source>
        <translation>RAM 容量：</translation>
    </message>
    <message>
        <source>BURN TYPE:</source>
        <translation>烧录模式：</translation>
    </message>
    <message>
        <source>Verify the data after writing</source>
        <translation>写入后校验数据</translation>
    </message>
    <message>
        <source>NONE</source>
        <translation>无</translation>
    </message>
</context>
<context>
    <name>TabAbout</name>
    <message>
        <source>Halvo Cartridge Driver/Dumper</source>
        <translation>Halvo 卡带驱动/备份工具</translation>
    </message>
    <message>
        <source>Wonderswan Cartridge Dumper</source>
        <translation>WonderSwan 卡带备份工具</translation>
    </message>
    <message>
        <source>Web site: &lt;a href=&quot;%1&quot;&gt;%1&lt;/a&gt;</source>
        <translation>网站：&lt;a href=&quot;%1&quot;&gt;%1&lt;/a&gt;</translation>
    </message>
    <message>
        <source>This program and device, called set, enables to:
- make game backups from owned cartridges and play them on PC,
- transfer game saves between cartridge and PC,
- test written by yourself games directly on console 
  (rewritable cartridge required).
</source>
        <translation>本程序与设备（合称“套件”）可以：
- 备份您拥有的卡带中的游戏，并在电脑上游玩；
- 在卡带与电脑之间传输游戏存档；
- 在主机上直接测试您自己编写的游戏
  （需要可重写卡带）。
</translation>
    </message>
</context>
<context>
    <name>TabDialog</name>
    <message>
        <source>Halvo Driver 1.0 build - </source>
        <translation>Halvo 驱动程序 1.0 构建 - </translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>WSC</source>
        <translation>WSC</translation>
    </message>
    <message>
        <source>An operation is running; wait for it to end before closing.</source>
        <translation>操作正在进行中，请等待其结束后再关闭。</translation>
    </message>
</context>
<context>
    <name>TabWSC</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Halvo Driver Series for WS/WSC 1.0 started.</source>
        <translation>Halvo 驱动程序系列 WS/WSC 1.0 已启动。</translation>
    </message>
    <message>
        <source>Info</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>Dump</source>
        <translation>导出 ROM</translation>
    </message>
    <message>
        <source>Read RAM</source>
        <translation>读取存档</translation>
    </message>
    <message>
        <source>FLASH</source>
        <translation>烧录</translation>
    </message>
    <message>
        <source>Write RAM</source>
        <translation>写入存档</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>升级固件</translation>
    </message>
    <message>
        <source>Show cartridge information!</source>
        <translation>显示卡带信息！</translation>
    </message>
    <message>
        <source>Dump ROM from cartridge!</source>
        <translation>从卡带导出 ROM！</translation>
    </message>
    <message>
        <source>Read SRAM from cartridge!</source>
        <translation>从卡带读取 SRAM 存档！</translation>
    </message>
    <message>
        <source>Flash ROM to a writeable cartridge!</source>
        <translation>将 ROM 烧录到可写卡带！</translation>
    </message>
    <message>
        <source>Write SRAM to cartridge!</source>
        <translation>将 SRAM 存档写入卡带！</translation>
    </message>
    <message>
        <source>Update Firmwaree!</source>
        <translation>升级读卡器固件！</translation>
    </message>
    <message>
        <source>&gt;Operation failure.</source>
        <translation>&gt;操作失败。</translation>
    </message>
    <message>
        <source>&gt;Success!</source>
        <translation>&gt;成功！</translation>
    </message>
    <message>
        <source>FLASH TYPE: LOW SPEED</source>
        <translation>闪存类型：低速</translation>
    </message>
    <message>
        <source>FLASH TYPE: HIGH SPEED</source>
        <translation>闪存类型：高速</translation>
    </message>
    <message>
        <source>FLASH TYPE: FAST SPEED</source>
        <translation>闪存类型：极速</translation>
    </message>
    <message>
        <source>Can not found WSC Driver.</source>
        <translation>找不到 WSC 读卡器。</translation>
    </message>
    <message>
        <source>Initialize device error.</source>
        <translation>设备初始化错误。</translation>
    </message>
    <message>
        <source><byte value="xd"/>
--Flash cart information--</source>
        <translation><byte value="xd"/>
--闪存卡带信息--</translation>
    </message>
    <message>
        <source>FLASH SIZE: </source>
        <translation>闪存容量：</translation>
    </message>
    <message>
        <source>KB</source>
        <translation>KB</translation>
    </message>
    <message>
        <source>Unknow FLASH SIZE: </source>
        <translation>未知闪存容量，芯片 ID：</translation>
    </message>
    <message>
        <source>.</source>
        <translation>.</translation>
    </message>
    <message>
        <source>Device no response.</source>
        <translation>设备无响应。</translation>
    </message>
    <message>
        <source>Can not detect cartridge infomation.</source>
        <translation>无法识别卡带信息。代码：</translation>
    </message>
    <message>
        <source><byte value="xd"/>
--Game information--</source>
        <translation><byte value="xd"/>
--游戏信息--</translation>
    </message>
    <message>
        <source>ROM SIZE: </source>
        <translation>ROM 容量：</translation>
    </message>
    <message>
        <source>RAM SIZE: </source>
        <translation>RAM 容量：</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>RAM TYPE: </source>
        <translation>RAM 类型：</translation>
    </message>
    <message>
        <source>Read ROM to...</source>
        <translation>将 ROM 保存到...</translation>
    </message>
    <message>
        <source>WS/WSC Rom (*.ws *.wsc)</source>
        <translation>WS/WSC ROM 文件 (*.ws *.wsc)</translation>
    </message>
    <message>
        <source>Reading data from ROM to file:</source>
        <translation>正在从 ROM 读取数据到文件：</translation>
    </message>
    <message>
        <source>Read SRAM to...</source>
        <translation>将 SRAM 保存到...</translation>
    </message>
    <message>
        <source>WS/WSC Save (*.sav)</source>
        <translation>WS/WSC 存档 (*.sav)</translation>
    </message>
    <message>
        <source>Reading save to file:</source>
        <translation>正在读取存档到文件：</translation>
    </message>
    <message>
        <source>Get ROM File.</source>
        <translation>选择 ROM 文件</translation>
    </message>
    <message>
        <source>WS/WSC ROM Files (*.ws *.wsc)</source>
        <translation>WS/WSC ROM 文件 (*.ws *.wsc)</translation>
    </message>
    <message>
        <source>Writing rom to cartridge from file:</source>
        <translation>正在将文件中的 ROM 写入卡带：</translation>
    </message>
    <message>
        <source>Get Save File.</source>
        <translation>选择存档文件</translation>
    </message>
    <message>
        <source>WS/WSC Save Files (*.sav)</source>
        <translation>WS/WSC 存档文件 (*.sav)</translation>
    </message>
    <message>
        <source>Writing save to cartridge from file:</source>
        <translation>正在将文件中的存档写入卡带：</translation>
    </message>
</context>
<context>
    <name>TransferWorker</name>
    <message>
        <source>The file was left unchanged; the partial data was discarded.</source>
        <translation>文件未被改动；不完整的数据已丢弃。</translation>
    </message>
    <message>
        <source>Cancelled by the user.</source>
        <translation>已被用户取消。</translation>
    </message>
    <message>
        <source>The output must be a regular file.</source>
        <translation>输出必须是普通文件。</translation>
    </message>
    <message>
        <source>Can not write a file on the reader&apos;s drive.</source>
        <translation>不能在读卡器的驱动器上写入文件。</translation>
    </message>
</context>
<context>
    <name>UpFWThread</name>
    <message>
        <source>Start Update firmware.</source>
        <translation>开始升级固件。</translation>
    </message>
    <message>
        <source>Can not found device Driver.</source>
        <translation>找不到读卡器设备。</translation>
    </message>
    <message>
        <source>Device: </source>
        <translation>设备：</translation>
    </message>
    <message>
        <source>Device not support.</source>
        <translation>不支持此设备。</translation>
    </message>
    <message>
        <source>Can not read device key.</source>
        <translation>无法读取设备密钥。</translation>
    </message>
    <message>
        <source>Bootloader not support</source>
        <translation>不支持此引导程序</translation>
    </message>
    <message>
        <source>Try reboot to bootloader please wait....</source>
        <translation>正在尝试重启进入引导程序，请稍候....</translation>
    </message>
    <message>
        <source>System reboot, please wait 5 s....</source>
        <translation>系统正在重启，请等待 5 秒....</translation>
    </message>
    <message>
        <source>System reboot....</source>
        <translation>系统重启中....</translation>
    </message>
    <message>
        <source>s</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>Start update firmware.</source>
        <translation>开始写入固件。</translation>
    </message>
    <message>
        <source>Update init error.</source>
        <translation>升级初始化错误。</translation>
    </message>
    <message>
        <source>Updating...</source>
        <translation>正在升级...</translation>
    </message>
    <message>
        <source>Update success for bank: </source>
        <translation>块更新成功：</translation>
    </message>
    <message>
        <source>Device not need update firmware.</source>
        <translation>设备无需升级固件。</translation>
    </message>
    <message>
        <source>Error Write Firmware: </source>
        <translation>固件写入错误，块：</translation>
    </message>
    <message>
        <source>Upgrade firmware failed!</source>
        <translation>固件升级失败！</translation>
    </message>
    <message>
        <source>Update firmware successful.</source>
        <translation>固件升级成功。</translation>
    </message>
</context>
<context>
    <name>WriteFlashThread</name>
    <message>
        <source>Device no response.</source>
        <translation>设备无响应。</translation>
    </message>
    <message>
        <source>Time out. connection is not good.</source>
        <translation>超时，连接不良。</translation>
    </message>
    <message>
        <source>Error file size.</source>
        <translation>文件大小错误。</translation>
    </message>
    <message>
        <source>Error file size, need 64KB blocks, at most 16MB.</source>
        <translation>文件大小错误：须为 64KB 的整数倍，且不超过 16MB。</translation>
    </message>
    <message>
        <source>Can not found WSC Driver.</source>
        <translation>找不到 WSC 读卡器。</translation>
    </message>
    <message>
        <source>Initialize device error.</source>
        <translation>设备初始化错误。</translation>
    </message>
    <message>
        <source>Can not flash rewriteable wsc cartridge.</source>
        <translation>无法烧录可重写 WSC 卡带。</translation>
    </message>
    <message>
        <source>Eraseing rewriteable cartridge, please wait.</source>
        <translation>正在擦除可重写卡带，请稍候。</translation>
    </message>
    <message>
        <source>Eraseing finished, time : </source>
        <translation>擦除完成，用时：</translation>
    </message>
    <message>
        <source>S</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>Start flashing,please wait</source>
        <translation>开始烧录，请稍候</translation>
    </message>
    <message>
        <source>Can not read file.</source>
        <translation>无法读取文件。</translation>
    </message>
    <message>
        <source>Time out! Please try stable burn/flash mode!</source>
        <translation>超时！请尝试稳定烧录模式（STABLE）！</translation>
    </message>
    <message>
        <source>Flashing finished, time : </source>
        <translation>烧录完成，用时：</translation>
    </message>
    <message>
        <source>Start checking,please wait</source>
        <translation>开始校验，请稍候</translation>
    </message>
    <message>
        <source>Check error, bolock  :</source>
        <translation>校验错误，块偏移：</translation>
    </message>
</context>
<context>
    <name>WriteRamThread</name>
    <message>
        <source>Error file size.</source>
        <translation>文件大小错误。</translation>
    </message>
    <message>
        <source>Error file size, need 64KB pages.</source>
        <translation>文件大小错误：超过 64KB 时须为 64KB 的整数倍。</translation>
    </message>
    <message>
        <source>Can not found WSC Driver.</source>
        <translation>找不到 WSC 读卡器。</translation>
    </message>
    <message>
        <source>Initialize device error.</source>
        <translation>设备初始化错误。</translation>
    </message>
    <message>
        <source>Start writing,please wait</source>
        <translation>开始写入，请稍候</translation>
    </message>
    <message>
        <source>Device no response.</source>
        <translation>设备无响应。</translation>
    </message>
    <message>
        <source>Can not read file.</source>
        <translation>无法读取文件。</translation>
    </message>
    <message>
        <source>Writing finished, time : </source>
        <translation>写入完成，用时：</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>毫秒</translation>
    </message>
    <message>
        <source>Start checking,please wait</source>
        <translation>开始校验，请稍候</translation>
    </message>
    <message>
        <source>Check error, bolock  :</source>
        <translation>校验错误，块偏移：</translation>
    </message>
</context>
</TS>
