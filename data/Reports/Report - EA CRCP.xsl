<?xml version="1.0" encoding="UTF-8"?>
<!-- The report of an early-life CRCP strategy or comparison: the project, the strategy's inputs
     with their charts, the crack results of the five periods with their limits and charts, the
     evaporation and the comparison's tables. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:include href="ReportCommon.xsl"/>
  <xsl:output method="html" encoding="UTF-8"/>

  <xsl:template match="/">
    <html>
      <xsl:call-template name="page-head"><xsl:with-param name="title">Early-life CRCP report</xsl:with-param></xsl:call-template>
      <body>
        <xsl:call-template name="page-header"><xsl:with-param name="title">Early-life CRCP report</xsl:with-param></xsl:call-template>
        <xsl:call-template name="project-section"/>
        <xsl:for-each select="$strategies">
          <xsl:call-template name="strategy-heading"><xsl:with-param name="s" select="."/></xsl:call-template>
          <xsl:call-template name="early-age-inputs"><xsl:with-param name="s" select="."/></xsl:call-template>
          <xsl:call-template name="crcp-results"><xsl:with-param name="s" select="."/></xsl:call-template>
        </xsl:for-each>
        <xsl:for-each select="/Project/colComparisons/clsComparison">
          <xsl:call-template name="comparison-section">
            <xsl:with-param name="c" select="."/>
            <xsl:with-param name="list" select="30"/>
          </xsl:call-template>
        </xsl:for-each>
      </body>
    </html>
  </xsl:template>

  <xsl:template name="crcp-results">
    <xsl:param name="s"/>
    <xsl:variable name="a" select="$s/Class[@sName='clsAnalysisEACRCP']"/>
    <xsl:variable name="sets" select="$a/Class[@sName='clsAnalysisEACRCPData']"/>
    <div class="keep">
      <h1>Early-life analysis</h1>
      <xsl:if test="number($s/Property[@sName='iStatus']/vValue) != 4"><xsl:call-template name="no-results"/></xsl:if>
      <h2>Limits</h2>
      <xsl:call-template name="properties"><xsl:with-param name="rows" select="$a/Property[starts-with(@sName, 'sLimit')]"/></xsl:call-template>
    </div>
    <div class="keep">
    <h2>Crack summary by period</h2>
    <table>
      <tr>
        <th>Result</th><th>Unit</th>
        <xsl:for-each select="$sets">
          <th>
            <xsl:call-template name="lookup">
              <xsl:with-param name="list" select="35"/>
              <xsl:with-param name="value" select="@iID"/>
            </xsl:call-template>
          </th>
        </xsl:for-each>
      </tr>
      <xsl:for-each select="$sets[1]/Property[not(string(bIsArray) != '')]">
        <xsl:variable name="name" select="@sName"/>
        <tr>
          <td class="caption"><xsl:call-template name="caption"/></td>
          <td class="unit"><xsl:call-template name="unit"/></td>
          <xsl:for-each select="$sets">
            <td class="number">
              <xsl:for-each select="Property[@sName = $name]"><xsl:call-template name="value"/></xsl:for-each>
            </td>
          </xsl:for-each>
        </tr>
      </xsl:for-each>
    </table>
    </div>
    <h2>Crack spacing distribution</h2>
    <xsl:for-each select="$sets">
      <xsl:variable name="n" select="position()"/>
      <xsl:variable name="period">
        <xsl:call-template name="lookup">
          <xsl:with-param name="list" select="35"/>
          <xsl:with-param name="value" select="$n"/>
        </xsl:call-template>
      </xsl:variable>
      <xsl:call-template name="picture">
        <xsl:with-param name="heading" select="$period"/>
        <xsl:with-param name="level" select="'h3'"/>
        <xsl:with-param name="file" select="concat('analysiseacrcpIncr', $n, '.png')"/>
        <xsl:with-param name="caption" select="concat($period, ': incremental')"/>
      </xsl:call-template>
      <xsl:call-template name="picture">
        <xsl:with-param name="file" select="concat('analysiseacrcpCumul', $n, '.png')"/>
        <xsl:with-param name="caption" select="concat($period, ': cumulative')"/>
      </xsl:call-template>
    </xsl:for-each>
    <xsl:call-template name="evaporation"/>
  </xsl:template>
</xsl:stylesheet>
