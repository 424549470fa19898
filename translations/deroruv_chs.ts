<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>CartridgeState</name>
    <message>
        <source>No backup of the old save was made.</source>
        <translation>没有备份原来的存档。</translation>
    </message>
    <message>
        <source>Restore the old save from the backup %1 with Write RAM.</source>
        <translation>请用“写入存档”从备份 %1 恢复原来的存档。</translation>
    </message>
    <message>
        <source>The chip erase did not finish: the cartridge may be blank or partly erased. FLASH it again.</source>
        <translation>芯片擦除没有完成：卡带可能是空白的，或只擦除了一部分。请重新烧录。</translation>
    </message>
    <message>
        <source>The cartridge was already erased: it is blank now, nothing was programmed.</source>
        <translation>卡带已经被擦除：现在是空白的，没有烧录任何数据。</translation>
    </message>
    <message>
        <source>%1 of %2 blocks of the image are programmed and block %3 perhaps in part; the rest of the cartridge is blank. FLASH it again.</source>
        <translation>镜像的 %2 个块中已烧录 %1 个，第 %3 块可能只烧录了一部分；卡带其余部分是空白的。请重新烧录。</translation>
    </message>
    <message>
        <source>%1 of %2 blocks of the image are programmed; the rest of the cartridge is blank. FLASH it again.</source>
        <translation>镜像的 %2 个块中已烧录 %1 个；卡带其余部分是空白的。请重新烧录。</translation>
    </message>
    <message>
        <source>All %1 blocks of the image are programmed, but the cartridge does not read back as the image. FLASH it again.</source>
        <translation>镜像的全部 %1 个块均已烧录，但从卡带读回的数据与镜像不一致。请重新烧录。</translation>
    </message>
    <message>
        <source>All %1 blocks of the image are programmed; the check did not finish.</source>
        <translation>镜像的全部 %1 个块均已烧录；检查没有完成。</translation>
    </message>
    <message>
        <source>The save memory&apos;s first byte was changed to find its size and could not be put back (it held 0x%1).</source>
        <translation>为检测容量而改写的存档存储器第一个字节未能恢复（原值为 0x%1）。</translation>
    </message>
    <message>
        <source>The save memory&apos;s first byte, changed for a moment to find its size, was put back: the save is as it was.</source>
        <translation>为检测容量而临时改写的存档存储器第一个字节已恢复：存档保持原样。</translation>
    </message>
    <message>
        <source>The save may be partly written.</source>
        <translation>存档可能只写入了一部分。</translation>
    </message>
    <message>
        <source>%1 of %2 save pages are written and page %3 perhaps in part; the rest of the save memory holds the old save.</source>
        <translation>存档的 %2 页中已写入 %1 页，第 %3 页可能只写入了一部分；存档存储器的其余部分仍是原来的存档。</translation>
    </message>
    <message>
        <source>%1 of %2 save pages are written; the rest of the save memory holds the old save.</source>
        <translation>存档的 %2 页中已写入 %1 页；存档存储器的其余部分仍是原来的存档。</translation>
    </message>
    <message>
        <source>The whole save is written, but the save memory does not read back as the file.</source>
        <translation>存档已全部写入，但从存档存储器读回的数据与文件不一致。</translation>
    </message>
    <message>
        <source>The whole save is written; the check did not finish.</source>
        <translation>存档已全部写入；检查没有完成。</translation>
    </message>
    <message>
        <source>erase interrupted</source>
        <translation>擦除被中断</translation>
    </message>
    <message>
        <source>cartridge blank</source>
        <translation>卡带为空白</translation>
    </message>
    <message>
        <source>%1 of %2 blocks programmed</source>
        <translation>已烧录 %1/%2 块</translation>
    </message>
    <message>
        <source>save&apos;s first byte not put back</source>
        <translation>存档第一个字节未恢复</translation>
    </message>
    <message>
        <source>save unchanged</source>
        <translation>存档未改变</translation>
    </message>
    <message>
        <source>%1 of %2 save pages written</source>
        <translation>已写入存档 %1/%2 页</translation>
    </message>
</context>
<context>
    <name>ChecksPanel</name>
    <message>
        <source>Checks</source>
        <translation>检查</translation>
    </message>
    <message>
        <source>Write report</source>
        <translation>写入报告</translation>
    </message>
    <message>
        <source>Save a report beside each dump and save file</source>
        <translation>在每个导出文件和存档文件旁保存报告</translation>
    </message>
    <message>
        <source>Check file...</source>
        <translation>检查文件...</translation>
    </message>
    <message>
        <source>Check a ROM file without a reader</source>
        <translation>无需读卡器检查 ROM 文件</translation>
    </message>
    <message>
        <source>Add DAT...</source>
        <translation>添加 DAT...</translation>
    </message>
    <message>
        <source>Use one more DAT file until the program ends</source>
        <translation>在程序结束前使用另一个 DAT 文件</translation>
    </message>
    <message>
        <source>Check ROM file</source>
        <translation>检查 ROM 文件</translation>
    </message>
    <message>
        <source>WS/WSC Rom (*.ws *.wsc);;All files (*)</source>
        <translation>WS/WSC Rom (*.ws *.wsc);;所有文件 (*)</translation>
    </message>
    <message>
        <source>Add DAT file</source>
        <translation>添加 DAT 文件</translation>
    </message>
    <message>
        <source>DAT files (*.dat *.xml);;All files (*)</source>
        <translation>DAT 文件 (*.dat *.xml);;所有文件 (*)</translation>
    </message>
    <message>
        <source>loading DATs…</source>
        <translation>正在加载 DAT…</translation>
    </message>
    <message>
        <source>DAT folder, read at start: %1</source>
        <translation>DAT 文件夹（启动时读取）：%1</translation>
    </message>
    <message>
        <source>Read the ROM twice and compare</source>
        <translation>ROM 读取两次并比较</translation>
    </message>
    <message>
        <source>Find bytes that read differently: slower, for a cartridge with doubtful contacts</source>
        <translation>找出每次读取结果不同的字节：速度较慢，适用于接触不良的卡带</translation>
    </message>
    <message>
        <source>DAT: %1, %2</source>
        <translation>DAT：%1，%2</translation>
    </message>
    <message>
        <source>1 file</source>
        <translation>1 个文件</translation>
    </message>
    <message>
        <source>%1 files</source>
        <translation>%1 个文件</translation>
    </message>
    <message>
        <source>1 entry</source>
        <translation>1 个条目</translation>
    </message>
    <message>
        <source>%1 entries</source>
        <translation>%1 个条目</translation>
    </message>
</context>
<context>
    <name>Console</name>
    <message>
        <source>Copy all</source>
        <translation>全部复制</translation>
    </message>
    <message>
        <source>Save as...</source>
        <translation>另存为...</translation>
    </message>
    <message>
        <source>Save console as...</source>
        <translation>将日志另存为...</translation>
    </message>
    <message>
        <source>Text files (*.txt)</source>
        <translation>文本文件 (*.txt)</translation>
    </message>
    <message>
        <source>Console saved to file:</source>
        <translation>日志已保存到文件：</translation>
    </message>
    <message>
        <source>Can not save the console to file:</source>
        <translation>无法将日志保存到文件：</translation>
    </message>
    <message>
        <source>New output below</source>
        <translation>下方有新输出</translation>
    </message>
    <message>
        <source>Console</source>
        <translation>日志</translation>
    </message>
</context>
<context>
    <name>DatLibrary</name>
    <message>
        <source>Can not make the DAT folder: %1</source>
        <translation>无法创建 DAT 文件夹：%1</translation>
    </message>
    <message>
        <source>DAT refused: %1</source>
        <translation>DAT 被拒绝：%1</translation>
    </message>
    <message>
        <source>DAT loaded: %1 (%2)</source>
        <translation>已加载 DAT：%1（%2）</translation>
    </message>
    <message>
        <source>1 entry</source>
        <translation>1 个条目</translation>
    </message>
    <message>
        <source>%1 entries</source>
        <translation>%1 个条目</translation>
    </message>
</context>
<context>
    <name>DumpCheck</name>
    <message>
        <source>Can not write file: %1</source>
        <translation>无法写入文件：%1</translation>
    </message>
    <message>
        <source>Report: %1</source>
        <translation>报告：%1</translation>
    </message>
    <message>
        <source>Can not write report: %1</source>
        <translation>无法写入报告：%1</translation>
    </message>
    <message>
        <source>Can not open file: %1</source>
        <translation>无法打开文件：%1</translation>
    </message>
    <message>
        <source>The file is empty.</source>
        <translation>文件为空。</translation>
    </message>
    <message>
        <source>The file is larger than any cartridge.</source>
        <translation>文件大于任何卡带。</translation>
    </message>
    <message>
        <source>Can not read file: %1</source>
        <translation>无法读取文件：%1</translation>
    </message>
    <message>
        <source>Checking file: %1</source>
        <translation>正在检查文件：%1</translation>
    </message>
    <message>
        <source>Header: publisher %1, game %2, version %3, %4</source>
        <translation>文件头：发行商 %1，游戏 %2，版本 %3，%4</translation>
    </message>
    <message>
        <source>colour</source>
        <translation>彩色</translation>
    </message>
    <message>
        <source>mono</source>
        <translation>黑白</translation>
    </message>
    <message>
        <source>vertical</source>
        <translation>竖向</translation>
    </message>
    <message>
        <source>horizontal</source>
        <translation>横向</translation>
    </message>
    <message>
        <source>Checksum %1, computed %2: MISMATCH</source>
        <translation>校验和 %1，计算值 %2：不一致</translation>
    </message>
    <message>
        <source>Checksum not set, computed %1</source>
        <translation>未设置校验和，计算值 %1</translation>
    </message>
    <message>
        <source>Stored checksum %1 (checked when the ROM is dumped)</source>
        <translation>已存校验和 %1（导出 ROM 时检查）</translation>
    </message>
    <message>
        <source>CRC32: %1</source>
        <translation>CRC32：%1</translation>
    </message>
    <message>
        <source>MD5: %1</source>
        <translation>MD5：%1</translation>
    </message>
    <message>
        <source>SHA-1: %1</source>
        <translation>SHA-1：%1</translation>
    </message>
    <message>
        <source>SHA-256: %1</source>
        <translation>SHA-256：%1</translation>
    </message>
    <message>
        <source>Cartridge-sized copy: %1</source>
        <translation>卡带大小的副本：%1</translation>
    </message>
    <message>
        <source>Verified: %1 (%2, version %3)</source>
        <translation>已验证：%1（%2，版本 %3）</translation>
    </message>
    <message>
        <source>Not in any DAT.</source>
        <translation>不在任何 DAT 中。</translation>
    </message>
    <message>
        <source>Close to %1 but different: clean the contacts and dump again.</source>
        <translation>接近 %1 但有差异：请清洁触点后重新导出。</translation>
    </message>
    <message>
        <source>Same size as a known image but different: clean the contacts and dump again.</source>
        <translation>与已知映像大小相同但内容不同：请清洁触点后重新导出。</translation>
    </message>
    <message>
        <source>No DAT loaded.</source>
        <translation>未加载 DAT。</translation>
    </message>
    <message>
        <source>No DAT loaded (DAT folder: %1).</source>
        <translation>未加载 DAT（DAT 文件夹：%1）。</translation>
    </message>
    <message>
        <source>unknown</source>
        <translation>未知</translation>
    </message>
    <message>
        <source>none</source>
        <translation>无</translation>
    </message>
    <message>
        <source>ROM code %1 (%2), save code %3 (%4), mapper %5 (%6)</source>
        <translation>ROM 代码 %1（%2），存档代码 %3（%4），映射器 %5（%6）</translation>
    </message>
    <message>
        <source>Flags %1: %2, %3-bit ROM bus, %4</source>
        <translation>标志 %1：%2，%3 位 ROM 总线，%4</translation>
    </message>
    <message>
        <source>1 ROM wait state</source>
        <translation>1 个 ROM 等待周期</translation>
    </message>
    <message>
        <source>no ROM wait state</source>
        <translation>无 ROM 等待周期</translation>
    </message>
    <message>
        <source>Start-up: far jump to %1:%2, maintenance %3</source>
        <translation>启动：远跳转至 %1:%2，维护字节 %3</translation>
    </message>
    <message>
        <source>Start-up: no far jump (first byte %1), maintenance %2</source>
        <translation>启动：无远跳转（首字节 %1），维护字节 %2</translation>
    </message>
    <message>
        <source>Maintenance bit 7 is set: the colour console skips its boot splash.</source>
        <translation>维护字节第 7 位已置位：彩色主机跳过开机画面。</translation>
    </message>
    <message>
        <source>Maintenance bits 0-3 are set: the console will not start this game.</source>
        <translation>维护字节第 0-3 位已置位：主机不会启动此游戏。</translation>
    </message>
    <message>
        <source>Version bit 7 is set: the console leaves its internal EEPROM writable.</source>
        <translation>版本字节第 7 位已置位：主机的内部 EEPROM 保持可写。</translation>
    </message>
    <message>
        <source>the whole image</source>
        <translation>整个映像</translation>
    </message>
    <message>
        <source>Checksum %1: match over %2</source>
        <translation>校验和 %1：按%2计算一致</translation>
    </message>
    <message>
        <source>Computed over %1: %2</source>
        <translation>按%1计算：%2</translation>
    </message>
    <message>
        <source>The cartridge reads blank: every byte is %1.</source>
        <translation>卡带读出为空白：每个字节都是 %1。</translation>
    </message>
    <message>
        <source>The save memory is blank: every byte is %1.</source>
        <translation>存档存储器为空白：每个字节都是 %1。</translation>
    </message>
    <message>
        <source>Verified: %1 (%2)</source>
        <translation>已验证：%1（%2）</translation>
    </message>
    <message>
        <source>the repeated %1 image</source>
        <translation>重复的 %1 映像</translation>
    </message>
    <message>
        <source>the last %1, the ROM size its header gives</source>
        <translation>末尾 %1（文件头给出的 ROM 容量）</translation>
    </message>
    <message>
        <source>The data repeats a %1 image %2 times: the cartridge holds %1.</source>
        <translation>数据是 %1 映像重复 %2 次：卡带容量为 %1。</translation>
    </message>
    <message>
        <source>The data repeats a %1 image %2 times: the save memory holds %1.</source>
        <translation>数据是 %1 映像重复 %2 次：存档存储器容量为 %1。</translation>
    </message>
    <message>
        <source>%1 image: CRC32 %2, SHA-1 %3</source>
        <translation>%1 映像：CRC32 %2，SHA-1 %3</translation>
    </message>
    <message>
        <source>Incomplete dump: the header gives %1. Use --size %2M or more.</source>
        <translation>导出不完整：文件头显示 %1。请使用 --size %2M 或更大。</translation>
    </message>
    <message>
        <source>Incomplete dump: the header gives %1. Choose ROM SIZE %2 Mb or more.</source>
        <translation>导出不完整：文件头显示 %1。请将“ROM 容量”设为 %2 Mb 或更大。</translation>
    </message>
    <message>
        <source>The dump is larger than the %1 the header gives.</source>
        <translation>导出的数据大于文件头显示的 %1。</translation>
    </message>
</context>
<context>
    <name>DumpNames</name>
    <message>
        <source>Can not rename %1 to %2.</source>
        <translation>无法将 %1 重命名为 %2。</translation>
    </message>
    <message>
        <source>Renamed: %1 to %2</source>
        <translation>已重命名：%1 改为 %2</translation>
    </message>
</context>
<context>
    <name>FileDrop</name>
    <message>
        <source>item</source>
        <translation>内容</translation>
    </message>
    <message>
        <source>Dropped %1 ignored: only one ROM image (.ws, .wsc) or save file (.sav) starts FLASH or Write RAM.</source>
        <translation>已忽略拖入的 %1：只有单个 ROM 镜像（.ws、.wsc）或存档文件（.sav）才能开始烧录或写入存档。</translation>
    </message>
</context>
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
    <message>
        <source>Read twice: every block read the same both times.</source>
        <translation>读取两次：每个块两次读取结果相同。</translation>
    </message>
    <message>
        <source>The cartridge header gives no known ROM size (code %1).</source>
        <translation>卡带文件头未给出已知的 ROM 容量（代码 %1）。</translation>
    </message>
    <message>
        <source>1 unstable byte</source>
        <translation>1 个不稳定字节</translation>
    </message>
    <message>
        <source>%1 unstable bytes</source>
        <translation>%1 个不稳定字节</translation>
    </message>
    <message>
        <source>Read twice: 1 block read differently and was read again; %1, the file holds the value read most often: %2</source>
        <translation>读取两次：1 个块读取结果不同，已重新读取；%1，文件中保存读取次数最多的值：%2</translation>
    </message>
    <message>
        <source>Read twice: %1 blocks read differently and were read again; %2, the file holds the value read most often: %3</source>
        <translation>读取两次：%1 个块读取结果不同，已重新读取；%2，文件中保存读取次数最多的值：%3</translation>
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
    <message>
        <source>The cartridge header names no save memory.</source>
        <translation>卡带文件头未指明存档存储器。</translation>
    </message>
    <message>
        <source>Read twice: both reads of every page agreed.</source>
        <translation>读取两次：每一页的两次读取结果一致。</translation>
    </message>
    <message>
        <source>Read twice: %1 of %2 pages read differently at first and were read again until two reads agreed.</source>
        <translation>读取两次：%2 页中有 %1 页起初读取结果不同，已重新读取，直到两次读取结果一致。</translation>
    </message>
</context>
<context>
    <name>ReaderStatus</name>
    <message>
        <source>No reader attached</source>
        <translation>未连接读卡器</translation>
    </message>
    <message>
        <source>Reader %1 %2 (firmware)</source>
        <translation>读卡器 %1 %2（固件）</translation>
    </message>
    <message>
        <source>Reader %1 in use by another program</source>
        <translation>读卡器 %1 正被其他程序使用</translation>
    </message>
    <message>
        <source>Reader %1 does not answer</source>
        <translation>读卡器 %1 没有响应</translation>
    </message>
    <message>
        <source>Reader %1 %2 (bootloader): an update did not finish, press Update to restore the firmware</source>
        <translation>读卡器 %1 %2（引导程序）：固件升级没有完成，请按“升级固件”恢复固件</translation>
    </message>
    <message>
        <source>Reader %1 cannot be locked: %2</source>
        <translation>读卡器 %1 无法锁定：%2</translation>
    </message>
</context>
<context>
    <name>RunQuestions</name>
    <message>
        <source>the flash chip of %1</source>
        <translation>容量为 %1 的闪存芯片</translation>
    </message>
    <message>
        <source>a flash chip of unknown size (identifiers %1/%2)</source>
        <translation>容量未知的闪存芯片（标识 %1/%2）</translation>
    </message>
    <message>
        <source>FLASH erases everything on %1, then writes the image.</source>
        <translation>烧录会擦除%1上的全部内容，然后写入镜像。</translation>
    </message>
    <message>
        <source>The cartridge now holds:</source>
        <translation>卡带中现有的内容：</translation>
    </message>
    <message>
        <source>nothing: it reads blank (erased).</source>
        <translation>无：读出为空白（已擦除）。</translation>
    </message>
    <message>
        <source>To be written: %1 (%2).</source>
        <translation>将要写入：%1（%2）。</translation>
    </message>
    <message>
        <source>&quot;Dump it first&quot; keeps the whole chip (%1) in %2 before the erase. The save memory is not erased.</source>
        <translation>“先导出”会在擦除前将整个芯片（%1）保存到 %2。存档存储器不会被擦除。</translation>
    </message>
    <message>
        <source>Update the reader&apos;s firmware (%1) to version %2?

The update cannot be cancelled once it starts. Keep the reader plugged in until it ends: unplugged half-way, it is left without a working firmware.</source>
        <translation>要将读卡器的固件（%1）更新到版本 %2 吗？

更新一旦开始便无法取消。在更新结束前请勿拔出读卡器：中途拔出会使读卡器没有可用的固件。</translation>
    </message>
</context>
<context>
    <name>RunSummary</name>
    <message>
        <source>incomplete: the cartridge holds %1</source>
        <translation>不完整：卡带容量为 %1</translation>
    </message>
    <message>
        <source>close to %1 but different: clean the contacts and dump again</source>
        <translation>接近 %1 但有差异：请清洁触点后重新导出</translation>
    </message>
    <message>
        <source>close to a known image but different: clean the contacts and dump again</source>
        <translation>与已知映像接近但有差异：请清洁触点后重新导出</translation>
    </message>
    <message>
        <source>the header&apos;s checksum does not match the data</source>
        <translation>文件头的校验和与数据不一致</translation>
    </message>
    <message>
        <source>the file was larger than the save memory</source>
        <translation>文件大于存档存储器</translation>
    </message>
    <message>
        <source>verified: %1 (%2)</source>
        <translation>已验证：%1（%2）</translation>
    </message>
    <message>
        <source>not in any DAT</source>
        <translation>不在任何 DAT 中</translation>
    </message>
    <message>
        <source>%1: completed — %2</source>
        <translation>%1：已完成 — %2</translation>
    </message>
    <message>
        <source>%1: success</source>
        <translation>%1：成功</translation>
    </message>
    <message>
        <source>%1: success — %2</source>
        <translation>%1：成功 — %2</translation>
    </message>
    <message>
        <source>%1: cancelled</source>
        <translation>%1：已取消</translation>
    </message>
    <message>
        <source>%1: failure</source>
        <translation>%1：失败</translation>
    </message>
    <message>
        <source>%1: failure — %2</source>
        <translation>%1：失败 — %2</translation>
    </message>
    <message>
        <source>%1: the header gives no known ROM size</source>
        <translation>%1：文件头未给出已知的 ROM 容量</translation>
    </message>
    <message>
        <source>no save memory</source>
        <translation>无存档存储器</translation>
    </message>
    <message>
        <source>%1: ROM %2, save %3</source>
        <translation>%1：ROM %2，存档 %3</translation>
    </message>
    <message>
        <source>not written: %1</source>
        <translation>未写入：%1</translation>
    </message>
    <message>
        <source>the save memory is blank</source>
        <translation>存档存储器为空白</translation>
    </message>
    <message>
        <source>the cartridge reads blank: is it inserted, with clean contacts?</source>
        <translation>卡带读出的数据为空：卡带是否已插好，触点是否干净？</translation>
    </message>
    <message>
        <source>Completed — %1</source>
        <translation>已完成 — %1</translation>
    </message>
    <message>
        <source>%1: running…</source>
        <translation>%1：正在进行…</translation>
    </message>
    <message>
        <source>no reader attached</source>
        <translation>未连接读卡器</translation>
    </message>
    <message>
        <source>the reader runs its bootloader: press Update</source>
        <translation>读卡器正在运行引导程序：请按“升级固件”</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1（%2）</translation>
    </message>
</context>
<context>
    <name>RunTexts</name>
    <message>
        <source>The reader does not answer</source>
        <translation>读卡器没有响应</translation>
    </message>
    <message>
        <source>An earlier call to the reader has not returned yet; unplug the reader and plug it in again.</source>
        <translation>之前对读卡器的调用尚未返回；请拔下读卡器再重新插入。</translation>
    </message>
    <message>
        <source>Plug in the reader and wait for its drive to appear (see Troubleshooting in the README).</source>
        <translation>请插入读卡器并等待其驱动器出现（参见 README 中的“故障排除”）。</translation>
    </message>
    <message>
        <source>The reader is in use by another program.</source>
        <translation>读卡器正被其他程序使用。</translation>
    </message>
    <message>
        <source>The reader (drive %1:) runs its bootloader: a firmware update did not finish. Press Update to restore its firmware.</source>
        <translation>读卡器（驱动器 %1:）正在运行引导程序：固件升级没有完成。请按“升级固件”恢复其固件。</translation>
    </message>
    <message>
        <source>Cancelled by the user.</source>
        <translation>已被用户取消。</translation>
    </message>
    <message>
        <source>The reader cannot be locked: %1</source>
        <translation>无法锁定读卡器：%1</translation>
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
    <message>
        <source>Read saves twice and compare</source>
        <translation>存档读取两次并比较</translation>
    </message>
    <message>
        <source>Back up the save before writing</source>
        <translation>写入前备份存档</translation>
    </message>
    <message>
        <source>STABLE</source>
        <translation>稳定</translation>
    </message>
    <message>
        <source>FAST</source>
        <translation>快速</translation>
    </message>
</context>
<context>
    <name>TabAbout</name>
    <message>
        <source>Halvo Cartridge Driver/Dumper</source>
        <translation>Halvo 卡带读写/导出工具</translation>
    </message>
    <message>
        <source>Wonderswan Cartridge Dumper</source>
        <translation>WonderSwan 卡带导出工具</translation>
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
    <message>
        <source>Licence: &lt;a href=&quot;%1&quot;&gt;GNU General Public License, version 3 or later&lt;/a&gt;</source>
        <translation>许可证：&lt;a href=&quot;%1&quot;&gt;GNU 通用公共许可证第 3 版或更高版本&lt;/a&gt;</translation>
    </message>
</context>
<context>
    <name>TabDialog</name>
    <message>
        <source>Halvo Driver 1.0 build - </source>
        <translation>Halvo Driver 1.0 构建 - </translation>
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
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>An operation is still running. Closing the window cancels it: the unfinished file of a dump or save read is discarded, and a cartridge being written may be left half-written. Close anyway?</source>
        <translation>仍有操作正在进行。关闭窗口将取消该操作：导出 ROM 或读取存档时未完成的文件会被丢弃，正在写入的卡带可能只写入了一半。仍然关闭吗？</translation>
    </message>
    <message>
        <source>An operation is running; wait for it to end before closing.</source>
        <translation>操作正在进行中，请等待其结束后再关闭。</translation>
    </message>
    <message>
        <source>Close the window? Its console holds this session&apos;s log (hashes, file names, backups), which is kept nowhere else.</source>
        <translation>要关闭窗口吗？控制台中保存着本次会话的记录（哈希值、文件名、备份），这些记录不会保存在其他任何地方。</translation>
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
        <translation>Halvo Driver 系列 WS/WSC 版 1.0 已启动。</translation>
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
        <translation>显示卡带信息</translation>
    </message>
    <message>
        <source>Dump ROM from cartridge!</source>
        <translation>从卡带导出 ROM</translation>
    </message>
    <message>
        <source>Read SRAM from cartridge!</source>
        <translation>从卡带读取 SRAM 存档</translation>
    </message>
    <message>
        <source>Flash ROM to a writeable cartridge!</source>
        <translation>将 ROM 烧录到可重写卡带</translation>
    </message>
    <message>
        <source>Write SRAM to cartridge!</source>
        <translation>将 SRAM 存档写入卡带</translation>
    </message>
    <message>
        <source>Update Firmwaree!</source>
        <translation>升级读卡器固件</translation>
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
--可重写卡带信息--</translation>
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
        <translation>正在将 ROM 数据导出到文件：</translation>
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
        <translation>正在将存档读取到文件：</translation>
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
        <translation>正在将文件中的 ROM 烧录到卡带：</translation>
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
    <message>
        <source>Use %1</source>
        <translation>使用 %1</translation>
    </message>
    <message>
        <source>Keep %1</source>
        <translation>保持 %1</translation>
    </message>
    <message>
        <source>The save was not written.</source>
        <translation>存档没有写入。</translation>
    </message>
    <message>
        <source>The cartridge holds %1, more than its header gives (%2). Dump %1?</source>
        <translation>卡带中的数据有 %1，多于其文件头显示的容量（%2）。要导出 %1 吗？</translation>
    </message>
    <message>
        <source>The cartridge header gives %1 (%2), more than ROM SIZE %3. Dump %4, the smallest ROM SIZE that holds it?</source>
        <translation>卡带文件头显示容量为 %1（%2），大于“ROM 容量”%3。要导出 %4（能容纳它的最小“ROM 容量”）吗？</translation>
    </message>
    <message>
        <source>Rename to %1</source>
        <translation>重命名为 %1</translation>
    </message>
    <message>
        <source>Rename the image and its reports to the name of its DAT entry</source>
        <translation>将镜像及其报告重命名为其 DAT 条目的名称</translation>
    </message>
    <message>
        <source>Dropped image</source>
        <translation>拖入的镜像</translation>
    </message>
    <message>
        <source>What should be done with %1?

Check it: its checksums, its header and its DAT entry, without a reader; nothing is written.
FLASH it: erase a rewritable cartridge and write the image into it (asked again before the erase).</source>
        <translation>要如何处理 %1？

检查：检查其校验和、文件头和 DAT 条目，无需读卡器，不会写入任何内容。
烧录：擦除可重写卡带并将镜像写入其中（擦除前会再次询问）。</translation>
    </message>
    <message>
        <source>Check it</source>
        <translation>检查</translation>
    </message>
    <message>
        <source>FLASH it</source>
        <translation>烧录</translation>
    </message>
    <message>
        <source>Do nothing</source>
        <translation>不处理</translation>
    </message>
    <message>
        <source>Dump it first</source>
        <translation>先导出</translation>
    </message>
    <message>
        <source>Erase and FLASH</source>
        <translation>擦除并烧录</translation>
    </message>
    <message>
        <source>The file (%1) is larger than the save memory (%2). Writing it overwrites the start of the save memory again. Write it anyway?</source>
        <translation>文件（%1）大于存档存储器（%2）。写入时会再次覆盖存档存储器的开头部分。仍然写入吗？</translation>
    </message>
</context>
<context>
    <name>TransferBar</name>
    <message>
        <source>Reading</source>
        <translation>读取中</translation>
    </message>
    <message>
        <source>Erasing</source>
        <translation>擦除中</translation>
    </message>
    <message>
        <source>Programming</source>
        <translation>烧录中</translation>
    </message>
    <message>
        <source>Writing</source>
        <translation>写入中</translation>
    </message>
    <message>
        <source>Verifying</source>
        <translation>校验中</translation>
    </message>
    <message>
        <source>%1 left</source>
        <translation>剩余 %1</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>进度</translation>
    </message>
</context>
<context>
    <name>TransferWorker</name>
    <message>
        <source>First difference at byte: %1 (0x%2)</source>
        <translation>首个不同字节位于：%1 (0x%2)</translation>
    </message>
    <message>
        <source>The file was left unchanged; the partial data was discarded.</source>
        <translation>文件未被改动；不完整的数据已丢弃。</translation>
    </message>
    <message>
        <source>The output must be a regular file.</source>
        <translation>输出必须是普通文件。</translation>
    </message>
    <message>
        <source>Can not write a file on the reader&apos;s drive.</source>
        <translation>不能在读卡器的驱动器上写入文件。</translation>
    </message>
    <message>
        <source>Device no response.</source>
        <translation>设备无响应。</translation>
    </message>
    <message>
        <source>The save reads differently each time, at offset %1.</source>
        <translation>存档每次读取的结果都不一致，偏移量 %1。</translation>
    </message>
    <message>
        <source>Verified: the save memory matches the file, %1.</source>
        <translation>已校验：存档存储器与文件一致，%1。</translation>
    </message>
    <message>
        <source>Verified: the cartridge matches the image, 1 block.</source>
        <translation>已校验：卡带与镜像一致，1 个块。</translation>
    </message>
    <message>
        <source>Verified: the cartridge matches the image, %1 blocks.</source>
        <translation>已校验：卡带与镜像一致，%1 个块。</translation>
    </message>
</context>
<context>
    <name>UnfinishedRuns</name>
    <message>
        <source>The last FLASH did not finish (started %1, image %2): the cartridge is likely partly programmed. FLASH it again.</source>
        <translation>上次烧录没有完成（开始于 %1，镜像 %2）：卡带很可能只烧录了一部分。请重新烧录。</translation>
    </message>
    <message>
        <source>The last Write RAM did not finish (started %1, save %2): the cartridge&apos;s save is likely partly written, and no backup was made. Write the save again.</source>
        <translation>上次写入存档没有完成（开始于 %1，存档 %2）：卡带的存档很可能只写入了一部分，且没有备份。请重新写入存档。</translation>
    </message>
    <message>
        <source>The last Write RAM did not finish (started %1, save %2): the cartridge&apos;s save is likely partly written. Restore it from the backup %3 with Write RAM, or write the save again.</source>
        <translation>上次写入存档没有完成（开始于 %1，存档 %2）：卡带的存档很可能只写入了一部分。请用“写入存档”从备份 %3 恢复，或重新写入该存档。</translation>
    </message>
    <message>
        <source>The last Update did not finish (started %1): the reader may be left in its bootloader. Run Update again to restore its firmware.</source>
        <translation>上次固件升级没有完成（开始于 %1）：读卡器可能停留在引导程序中。请再次运行“升级固件”恢复其固件。</translation>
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
        <translation>找不到读卡器。</translation>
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
        <translation>固件 Bank 更新成功：</translation>
    </message>
    <message>
        <source>Device not need update firmware.</source>
        <translation>设备无需升级固件。</translation>
    </message>
    <message>
        <source>Error Write Firmware: </source>
        <translation>固件写入错误，Bank：</translation>
    </message>
    <message>
        <source>Upgrade firmware failed!</source>
        <translation>固件升级失败！</translation>
    </message>
    <message>
        <source>Update firmware successful.</source>
        <translation>固件升级成功。</translation>
    </message>
    <message>
        <source>The reader&apos;s firmware was not changed.</source>
        <translation>读卡器的固件未被改动。</translation>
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
        <translation>未检测到可重写的 WSC 卡带，无法烧录。</translation>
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
        <translation>超时！请将“烧录模式”设为 STABLE 后重试。</translation>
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
    <message>
        <source>The file changed after it was chosen.</source>
        <translation>文件在选择之后被改动了。</translation>
    </message>
    <message>
        <source>%1 of %2 blocks were blank (all 0xFF) and were skipped: the chip erase had already set them.</source>
        <translation>%2 个块中有 %1 个为空白（全为 0xFF），已跳过：芯片擦除后它们已是空白。</translation>
    </message>
    <message>
        <source>Nothing was erased or written: the cartridge is as it was.</source>
        <translation>未擦除也未写入任何内容：卡带保持原样。</translation>
    </message>
    <message>
        <source>Dumping the cartridge before the erase, please wait</source>
        <translation>正在擦除前导出卡带，请稍候</translation>
    </message>
    <message>
        <source>The cartridge reads differently each time, at offset %1.</source>
        <translation>卡带每次读取的结果都不一致，偏移量 %1。</translation>
    </message>
    <message>
        <source>Can not back up the cartridge to %1.</source>
        <translation>无法将卡带备份到 %1。</translation>
    </message>
    <message>
        <source>Cartridge backup: %1</source>
        <translation>卡带备份：%1</translation>
    </message>
    <message>
        <source>No flash chip answered: this cartridge is not rewritable (its ROM is a mask ROM). FLASH needs a rewritable cartridge.</source>
        <translation>没有闪存芯片应答：这张卡带不可重写（其 ROM 为掩膜 ROM）。烧录需要可重写卡带。</translation>
    </message>
    <message>
        <source>The image is larger than the flash chip (%1).</source>
        <translation>映像文件大于闪存芯片（%1）。</translation>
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
    <message>
        <source>Can not back up the save to %1.</source>
        <translation>无法将存档备份到 %1。</translation>
    </message>
    <message>
        <source>Save backup: %1</source>
        <translation>存档备份：%1</translation>
    </message>
    <message>
        <source>The file changed after it was chosen.</source>
        <translation>文件在选择之后被改动了。</translation>
    </message>
    <message>
        <source>The cartridge has no save memory that keeps a write.</source>
        <translation>卡带没有能保存写入数据的存档存储器。</translation>
    </message>
    <message>
        <source>The file is larger than the 16MB of save memory the reader can reach.</source>
        <translation>文件大于读卡器可访问的 16MB 存档存储器。</translation>
    </message>
    <message>
        <source>%1 of %2 pages already held the file&apos;s data and were not written again.</source>
        <translation>%2 页中有 %1 页已与文件数据相同，未再次写入。</translation>
    </message>
    <message>
        <source>The file is larger than the cartridge&apos;s save memory (%1).</source>
        <translation>文件大于卡带的存档存储器（%1）。</translation>
    </message>
    <message>
        <source>The save memory repeats after its first %1.</source>
        <translation>存档存储器在前 %1 之后重复。</translation>
    </message>
</context>
</TS>
